#!/usr/bin/env node
// The web edition in a real browser: serves build-web/ on a loopback port,
// drives Debian's headless Chromium with puppeteer-core, and checks what a
// user meets: every scene draws, a key ends the saver, the settings dialog
// stores a scene that survives a reload, a password set there is asked for on
// waking and a wrong one refused, a dropped PNG shows in the picture show, and
// nothing is fetched from another origin. Screenshots land in OUT.
// Usage: web_e2e.js PAGE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [pageDir, outDir] = process.argv.slice(2);
if (!pageDir || !outDir) {
    console.error('usage: web_e2e.js PAGE_DIR OUT_DIR');
    process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};

function serve() {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
        const file = path.join(path.resolve(pageDir), path.normalize(name));
        if (!file.startsWith(path.resolve(pageDir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A PNG of one colour, made here so the test needs no picture files.
function solidPng(width, height, [r, g, b]) {
    const crcTable = Array.from({length: 256}, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (bytes) => {
        let c = 0xFFFFFFFF;
        for (const byte of bytes) c = crcTable[(c ^ byte) & 0xFF] ^ (c >>> 8);
        return (c ^ 0xFFFFFFFF) >>> 0;
    };
    const chunk = (type, data) => {
        const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
        const length = Buffer.alloc(4);
        length.writeUInt32BE(data.length);
        const sum = Buffer.alloc(4);
        sum.writeUInt32BE(crc(body));
        return Buffer.concat([length, body, sum]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB
    const rows = Buffer.alloc(height * (1 + width * 3));
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) rows.set([r, g, b], y * (1 + width * 3) + 1 + x * 3);
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]), chunk('IHDR', header),
                          chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const failures = [];
function check(ok, what) {
    console.log((ok ? 'ok   ' : 'FAIL ') + what);
    if (!ok) failures.push(what);
}

async function main() {
    const server = await serve();
    const origin = `http://127.0.0.1:${server.address().port}`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sorane-web-e2e-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=800,600'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: chromium, headless: 'new', args, defaultViewport: null});
    const foreign = [];
    const errors = [];
    try {
        const page = await browser.newPage();
        await page.setViewport({width: 800, height: 600});
        page.on('request', (request) => {
            const url = request.url();
            if (!url.startsWith(origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:')) foreign.push(url);
        });
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('console', (message) => {
            if (message.type() === 'error') errors.push(message.text());
        });
        await page.evaluateOnNewDocument(() => {
            window.soraneEnded = [];
            document.addEventListener('sorane-ended', (e) => window.soraneEnded.push(e.detail));
        });

        // The canvas's pixels: how many are not black, and how many of a colour.
        const pixels = (colour) => page.evaluate((colour) => {
            const canvas = document.getElementById('screen');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let lit = 0, matching = 0;
            for (let i = 0; i < data.length; i += 4) {
                if (data[i] || data[i + 1] || data[i + 2]) ++lit;
                if (colour && data[i] === colour[0] && data[i + 1] === colour[1] && data[i + 2] === colour[2]) ++matching;
            }
            return {lit, matching, width: canvas.width, height: canvas.height};
        }, colour);
        const canvasPicture = () => page.evaluate(() => document.getElementById('screen').toDataURL());
        const waitFor = async (test, ms) => {
            for (const end = Date.now() + ms; Date.now() < end; await sleep(100))
                if (await test()) return true;
            return test();
        };
        // A dialog is up when its active caption (navy) is drawn.
        const dialogShown = async () => (await pixels([0, 0, 128])).matching > 2000;
        const running = () => page.evaluate(() => document.getElementById('start').hidden);
        const runsEnded = () => page.evaluate(() => window.soraneEnded.length);
        const ended = async () => (await runsEnded()) > 0;
        // Waits for the runs ended since this page's load to reach `count`.
        const endedRuns = (count) => waitFor(async () => (await runsEnded()) >= count, 3000);
        const shot = (name) => page.screenshot({path: path.join(outDir, name + '.png')});
        const clickCanvas = async (x, y) => {
            await page.mouse.move(x, y);
            await page.mouse.down();
            await page.mouse.up();
        };

        // Every scene draws (the fireworks only now and then, so each is given time).
        for (const scene of ['crab', 'fireworks', 'balloons', 'pictures', 'curve', 'islands']) {
            await page.goto(`${origin}/?scene=${scene}`);
            const drew = await waitFor(async () => (await pixels()).lit > 200, 10000);
            await shot('scene-' + scene);
            const {width, height} = await pixels();
            check(drew && width === 800 && height === 600, `${scene} draws its pixels on an 800 x 600 canvas`);
            check(await running(), `${scene} is still running`);
        }

        // A key ends the saver and shows the start screen.
        await page.goto(origin + '/');
        await waitFor(async () => (await pixels()).lit > 200, 5000);
        await page.keyboard.press('KeyA');
        check(await waitFor(ended, 3000) && !(await running()), 'a key ends the saver');
        await shot('start-screen');

        // A move of the mouse by more than 3 pixels ends it too; a smaller one does not.
        await page.goto(origin + '/');
        await waitFor(async () => (await pixels()).lit > 200, 5000);
        await page.mouse.move(400, 300);
        await page.mouse.move(401, 301);
        await sleep(500);
        check(await running(), 'a move of 2 pixels leaves the saver running');
        await page.mouse.move(410, 300);
        check(await waitFor(ended, 3000) && !(await running()), 'a move of 10 pixels ends the saver');

                // The settings dialog stores the scene chosen, still chosen after a reload.
        await page.click('#settings');
        check(await waitFor(dialogShown, 5000), 'the settings dialog is drawn in the canvas');
        const before = await canvasPicture();
        // Two down the sorted list: past the picture show (which wants pictures) to the fireworks.
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('ArrowDown');
        await sleep(300);
        const chosen = await canvasPicture();
        await shot('settings-chosen');
        check(chosen !== before, 'the scene list shows another scene');
        await page.keyboard.press('Enter');
        await sleep(500);
        await shot('settings-ok');
        check(await endedRuns(2), 'OK closes the settings');
        const ini = await page.evaluate(() => localStorage.getItem('sorane.ini'));
        check(ini !== null && ini.includes('['), 'sorane.ini is kept in the browser: ' + JSON.stringify(ini));
        await page.reload();
        await sleep(1000);
        await page.keyboard.press('KeyA');
        await waitFor(ended, 3000);
        await page.click('#settings');
        await waitFor(dialogShown, 5000);
        await sleep(300);
        check((await canvasPicture()) === chosen, 'after a reload the settings show the scene chosen');
        await shot('settings-after-reload');

        // A password set in the settings is asked for on waking; a wrong one is refused.
        await page.keyboard.down('Alt');
        await page.keyboard.press('KeyP');  // パスワードによるプロテクト(&P)
        await page.keyboard.up('Alt');
        await sleep(300);
        await clickCanvas(344, 313);  // パスワードの設定(&S)...
        await sleep(500);
        await shot('change-password');
        await page.keyboard.type('sora');
        await page.keyboard.press('Tab');
        await page.keyboard.type('sora');
        await page.keyboard.press('Enter');
        await sleep(500);
        await clickCanvas(373, 90);  // O K
        check(await endedRuns(2), 'the settings with the password close');
        await page.click('#saver');
        await waitFor(running, 3000);
        await sleep(500);
        await page.keyboard.press('KeyA');
        check(await waitFor(dialogShown, 3000), 'a key brings up the password prompt');
        await shot('password-prompt');
        await page.keyboard.type('wrong');
        await page.keyboard.press('Enter');
        await sleep(500);
        await shot('password-refused');
        check(await running(), 'a wrong password leaves the saver running');
        await page.keyboard.press('Enter');  // the notice; the prompt ends with it
        await sleep(300);
        check(await running(), 'the saver runs on after the notice');
        await page.keyboard.press('KeyA');  // a fresh prompt
        await sleep(500);
        await page.keyboard.type('sora');
        await page.keyboard.press('Enter');
        check(await endedRuns(3), 'the right password ends the saver');

        // A dropped PNG is shown by the picture show.
        const png = solidPng(64, 48, [0, 255, 0]).toString('base64');
        await page.evaluate(async (png) => {
            const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], 'green.png', {type: 'image/png'}));
            document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
        }, png);
        check(await waitFor(() => page.evaluate(() => document.getElementById('pictures').textContent.includes('green.png')),
                            3000), 'the dropped picture is listed');
        await page.goto(`${origin}/?scene=pictures`);
        await sleep(500);
        const green = await waitFor(async () => (await pixels([0, 255, 0])).matching > 1000, 15000);
        await shot('picture-show-dropped');
        check(green, 'the picture show shows the dropped PNG');
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
    check(foreign.length === 0, 'nothing is fetched from another origin ' + JSON.stringify(foreign));
    check(errors.length === 0, 'the page reports no errors ' + JSON.stringify(errors));
    if (failures.length) {
        console.error(`${failures.length} checks failed`);
        process.exit(1);
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
