#!/usr/bin/env node
// The browser's side of bench/web/web_figures.py: serves the page on a
// loopback port, and in headless Chromium at WIDTHxHEIGHT measures the load
// to the first frame (navigation start to the first lit pixel on the canvas,
// medians of 5 fresh loads) and the CPU of every Chromium process over SECONDS
// of the fireworks, of the start screen with nothing moving, and of
// reference.html (a square put on a canvas 20 times a second: the floor of any
// such animation).
// Prints one JSON object.
// Usage: browser_figures.js PAGE_DIR WIDTHxHEIGHT SECONDS
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));

const [pageDir, size, seconds] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const ticks = 100;  // USER_HZ

// utime + stime of a process and all below it, in seconds.
function treeCpu(root) {
    const children = new Map();
    const cpu = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const fields = fs.readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ');
            const parent = Number(fields[1]);
            if (!children.has(parent)) children.set(parent, []);
            children.get(parent).push(Number(entry));
            cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
        } catch (e) {
            // gone meanwhile
        }
    }
    let total = 0;
    for (const pending = [root]; pending.length;) {
        const pid = pending.pop();
        total += cpu.get(pid) || 0;
        pending.push(...(children.get(pid) || []));
    }
    return total;
}

async function main() {
    const root = path.resolve(pageDir);
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
        const file = name === '/reference.html' ? path.join(__dirname, 'reference.html')
                                                : path.join(root, path.normalize(name));
        if (!file.startsWith(root) && name !== '/reference.html' || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sorane-web-bench-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                  `--window-size=${width},${height}`];
    if (process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                            headless: 'new', args, defaultViewport: {width, height}});
    try {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            // The first animation frame whose canvas shows a lit pixel.
            const look = () => {
                const canvas = document.getElementById('screen');
                if (canvas && canvas.width > 1) {
                    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
                    for (let i = 0; i < data.length; i += 4) {
                        if (data[i] || data[i + 1] || data[i + 2]) {
                            window.firstFrame = performance.now();
                            return;
                        }
                    }
                }
                requestAnimationFrame(look);
            };
            requestAnimationFrame(look);
        });
        const loads = [];
        for (let i = 0; i < 5; ++i) {
            await page.goto(`${origin}/?scene=crab`);
            await page.waitForFunction(() => window.firstFrame !== undefined, {timeout: 10000});
            loads.push(await page.evaluate(() => window.firstFrame));
        }
        loads.sort((a, b) => a - b);
        await page.goto(`${origin}/?scene=fireworks`);
        await sleep(1000);
        const pid = browser.process().pid;
        const share = async () => {
            const before = treeCpu(pid);
            const started = Date.now();
            await sleep(Number(seconds) * 1000);
            return 100 * (treeCpu(pid) - before) / ((Date.now() - started) / 1000);
        };
        const fireworks = await share();
        const canvas = await page.evaluate(() => [document.getElementById('screen').width,
                                                  document.getElementById('screen').height]);
        // The floor: the same browser showing the start screen, nothing moving.
        await page.goto(`${origin}/?scene=none`);
        await sleep(1000);
        const idle = await share();
        // And the floor of any such animation: reference.html, a square put 20 times a second.
        await page.goto(`${origin}/reference.html`);
        await sleep(1000);
        const reference = await share();
        console.log(JSON.stringify({firstFrameMs: loads[2], loadsMs: loads, fireworksPercent: fireworks,
                                    idlePercent: idle, referencePercent: reference, canvas}));
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
