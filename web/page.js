// The page around the program: it runs the saver (/s) at once, and when that
// ends shows the start screen. Every run is a fresh instance of sorane.js
// (createSorane), as a new process on the desktop; sorane.ini lives in
// localStorage and the pictures in IndexedDB, and each run finds them in its
// Windows folder.
'use strict';
(() => {
    const WINDOWS = '/home/web_user/.config/sorane';  // the program's Windows folder (HOME/.config/sorane)
    const SCENES = [
        ['crab', 'カニとり合戦'], ['fireworks', '闇夜のうちあげ花火'], ['balloons', 'ふうせんふわふわ'],
        ['pictures', 'ビットマップ劇場'], ['curve', 'ろくろ回し'], ['islands', 'くるくる日本列島'],
    ];
    const canvas = document.getElementById('screen');
    const start = document.getElementById('start');
    const status = document.getElementById('status');
    let running = false;
    let lastInput = Date.now();

    // sorane.ini's bytes (CP932) as a string of one character per byte.
    const iniKey = 'sorane.ini';
    const loadIni = () => {
        const text = localStorage.getItem(iniKey);
        return text === null ? null : Uint8Array.from(text, (c) => c.charCodeAt(0));
    };
    const saveIni = (bytes) => localStorage.setItem(iniKey, String.fromCharCode(...bytes));

    // The pictures: name -> bytes, in IndexedDB.
    const openPictures = () => new Promise((resolve, reject) => {
        const request = indexedDB.open('sorane', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('pictures');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
    const inStore = async (mode, work) => {
        const db = await openPictures();
        return new Promise((resolve, reject) => {
            const transaction = db.transaction('pictures', mode);
            const result = work(transaction.objectStore('pictures'));
            transaction.oncomplete = () => resolve(result.result);
            transaction.onerror = () => reject(transaction.error);
        });
    };
    const allPictures = async () => {
        const names = await inStore('readonly', (store) => store.getAllKeys());
        const files = await inStore('readonly', (store) => store.getAll());
        return names.map((name, i) => [name, files[i]]);
    };
    const showPictures = async () => {
        const names = (await allPictures()).map(([name]) => name).sort();
        document.getElementById('pictures').textContent =
            names.length ? names.length + ' in the folder: ' + names.join(', ') : 'None yet: the picture show shows the crane.';
    };
    const addPictures = async (files) => {
        for (const file of files) {
            if (!/\.(png|jpe?g|bmp)$/i.test(file.name)) {
                status.textContent = file.name + ' is no PNG, JPEG or BMP file.';
                continue;
            }
            const bytes = new Uint8Array(await file.arrayBuffer());
            await inStore('readwrite', (store) => store.put(bytes, file.name.replace(/[\\/:*?"<>|]/g, '_')));
        }
        await showPictures();
    };

    // One run of the program with these arguments, over the whole window.
    const run = async (args) => {
        if (running) return;
        running = true;
        status.textContent = '';
        const pictures = await allPictures().catch(() => []);
        start.hidden = true;
        canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);  // no frame of the last run
        canvas.classList.remove('off');
        let errors = '';
        let saving = 0;
        const options = {
            arguments: args,
            canvas: canvas,
            print: (text) => console.log(text),
            printErr: (text) => {
                errors += text + '\n';
                console.error(text);
            },
            preRun: [() => {
                const fs = options.FS;
                fs.mkdirTree(WINDOWS);
                const ini = loadIni();
                if (ini) fs.writeFile(WINDOWS + '/sorane.ini', ini);
                for (const [name, bytes] of pictures) fs.writeFile(WINDOWS + '/' + name, bytes);
            }],
            onExit: (code) => finish(code),
            onAbort: (what) => finish('the program stopped: ' + what),
        };
        const keepIni = () => {
            try {
                saveIni(options.FS.readFile(WINDOWS + '/sorane.ini'));
            } catch (e) {
                // not written yet
            }
        };
        let ended = false;
        const finish = (code) => {
            if (ended) return;
            ended = true;
            clearInterval(saving);
            keepIni();
            running = false;
            lastInput = Date.now();
            canvas.classList.add('off');
            start.hidden = false;
            if (code !== 0) status.textContent = errors || String(code);
            document.dispatchEvent(new CustomEvent('sorane-ended', {detail: code}));
        };
        saving = setInterval(keepIni, 2000);
        createSorane(options);
    };

    const scenes = document.getElementById('scenes');
    for (const [short, name] of SCENES) {
        const button = document.createElement('button');
        button.textContent = name;
        button.title = '?scene=' + short;
        button.addEventListener('click', () => run(['--scene', short]));
        scenes.appendChild(button);
    }
    document.getElementById('settings').addEventListener('click', () => run(['/c']));
    document.getElementById('saver').addEventListener('click', () => run(['/s']));
    document.getElementById('fullscreen').addEventListener('click', () => document.documentElement.requestFullscreen());
    const idle = document.getElementById('idle');
    idle.value = localStorage.getItem('sorane.idle') || '0';
    idle.addEventListener('change', () => localStorage.setItem('sorane.idle', idle.value));
    for (const name of ['keydown', 'pointermove', 'pointerdown', 'wheel'])
        document.addEventListener(name, () => (lastInput = Date.now()), true);
    setInterval(() => {
        const minutes = Number(idle.value);
        if (!running && minutes > 0 && Date.now() - lastInput >= minutes * 60000) run(['/s']);
    }, 1000);

    const drop = document.getElementById('drop');
    document.addEventListener('dragover', (e) => {
        e.preventDefault();
        drop.classList.add('over');
    });
    document.addEventListener('dragleave', () => drop.classList.remove('over'));
    document.addEventListener('drop', (e) => {
        e.preventDefault();
        drop.classList.remove('over');
        addPictures(e.dataTransfer.files);
    });
    document.getElementById('pick').addEventListener('change', (e) => addPictures(e.target.files));
    document.getElementById('clear').addEventListener('click', async () => {
        await inStore('readwrite', (store) => store.clear());
        await showPictures();
    });
    showPictures();

    const scene = new URLSearchParams(location.search).get('scene');
    run(scene ? ['--scene', scene] : ['/s']);
})();
