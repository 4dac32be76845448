// ApiProxy: the browser test's stand-in for the network between the page and umbrak-server. It
// passes every request through to the server and can make the API misbehave as a bad server
// or network does: answer errors (HTTP 500 with a PlayFab error body, or a proxy's plain 502
// page), drop the connection, or answer late. It also keeps what the API said (operation,
// request and reply bodies), so the test can check what the backend acknowledged.
import http from 'node:http';

export class ApiProxy {
  constructor() {
    this.target = null;        // the server's origin, e.g. http://127.0.0.1:1234
    // null, or { kind: 'playfab' | 'http502' | 'drop' | 'delay', ms, match }: `match(operation,
    // request body)` picks the requests it applies to (all API requests without it).
    this.fault = null;
    this.exchanges = [];       // { operation, request, status, reply, at, acknowledged }
    // Files the proxy serves itself (path -> text), e.g. scripts too long for a page's address.
    this.files = new Map();
    this.server = http.createServer((req, res) => this.handle(req, res));
  }

  listen() {
    return new Promise((resolve) => this.server.listen(0, '127.0.0.1', () => {
      const { address, port } = this.server.address();
      this.origin = `http://${address}:${port}`;
      resolve(this.origin);
    }));
  }

  close() {
    this.server.closeAllConnections?.();
    return new Promise((resolve) => this.server.close(() => resolve()));
  }

  // The exchanges of one operation ("LoginWithAndroidDeviceID"), oldest first.
  of(operation) { return this.exchanges.filter((e) => e.operation === operation); }

  async handle(req, res) {
    const chunks = [];
    for await (const c of req) chunks.push(c);
    const body = Buffer.concat(chunks);
    const api = req.method === 'POST';
    if (!api && this.files.has(req.url)) {
      res.writeHead(200, { 'Content-Type': 'application/json', 'Cross-Origin-Resource-Policy': 'same-origin' });
      res.end(this.files.get(req.url));
      return;
    }
    const operation = api ? req.url.split('?')[0].split('/').pop() : null;
    const request = api ? parse(body) : null;
    const fault = api && this.fault && (!this.fault.match || this.fault.match(operation, request)) ? this.fault : null;
    const exchange = api ? { operation, request, status: 0, reply: null, at: Date.now(), acknowledged: false } : null;
    if (exchange) this.exchanges.push(exchange);
    if (fault && fault.kind === 'drop') { req.socket.destroy(); return; }
    if (fault && fault.kind === 'playfab') {
      const reply = { code: 500, status: 'InternalServerError', error: 'InternalServerError', errorCode: 1110,
        errorMessage: 'An unexpected error occured' };
      exchange.status = 500;
      exchange.reply = reply;
      this.send(res, 500, { 'Content-Type': 'application/json' }, JSON.stringify(reply), exchange);
      return;
    }
    if (fault && fault.kind === 'http502') {
      exchange.status = 502;
      this.send(res, 502, { 'Content-Type': 'text/html' }, '<html><body><h1>502 Bad Gateway</h1></body></html>', exchange);
      return;
    }
    const headers = { ...req.headers };
    delete headers.host;
    const upstream = http.request(this.target + req.url, { method: req.method, headers }, async (up) => {
      const parts = [];
      for await (const c of up) parts.push(c);
      const data = Buffer.concat(parts);
      if (exchange) {
        exchange.status = up.statusCode;
        exchange.reply = parse(data);
      }
      // The server did the work; only its answer is late.
      if (fault && fault.kind === 'delay') await new Promise((r) => setTimeout(r, fault.ms));
      const out = { ...up.headers };
      delete out['transfer-encoding'];
      delete out.connection;
      out['content-length'] = data.length;
      this.send(res, up.statusCode, out, data, exchange);
    });
    // The server is gone: the page sees a connection that broke, as without the proxy.
    upstream.on('error', () => { req.socket.destroy(); });
    upstream.end(body);
  }

  // Acknowledged: the whole reply went out on a connection the page still held.
  send(res, status, headers, data, exchange) {
    if (res.destroyed || res.socket === null || res.socket.destroyed) return;
    res.writeHead(status, headers);
    res.end(data, () => { if (exchange) exchange.acknowledged = !res.destroyed && res.writableFinished; });
  }
}

function parse(buffer) {
  try { return JSON.parse(buffer.toString('utf8')); } catch { return null; }
}
