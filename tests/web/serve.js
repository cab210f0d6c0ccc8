// Serves one folder, and nothing outside it, on 127.0.0.1 only.
//   node serve.js FOLDER [PORT]   (PORT 0 or none: any free port) prints the page's address.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
};

function serve(folder, port) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end('bad address');
      return;
    }
    if (name.endsWith('/')) name += 'bowhold.html';
    const file = path.join(root, path.normalize(name));
    // Only files inside the folder itself, links resolved, are served.
    let real;
    try {
      real = fs.realpathSync(file);
    } catch (e) {
      res.writeHead(404).end('not found');
      return;
    }
    if (!real.startsWith(root + path.sep) || !fs.statSync(real).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(real)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    fs.createReadStream(real).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  serve(folder, Number(port || 0)).then((server) => {
    console.log(`http://127.0.0.1:${server.address().port}/bowhold.html`);
  });
}
