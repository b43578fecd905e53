// The page's side of the engine's browser code: fetch for the HTTP client and
// the data folder's copy in IndexedDB.
mergeInto(LibraryManager.library, {
  $veyrantFetches: {},

  veyrant_fetch__deps: ['$veyrantFetches', 'malloc', 'free'],
  veyrant_fetch: function (id, method, url, headers, body, bodyLength, timeoutMs, maxBodyBytes, follow) {
    var u = UTF8ToString(url);
    var init = { method: UTF8ToString(method), headers: {}, cache: 'no-store',
                 redirect: follow ? 'follow' : 'manual' };
    UTF8ToString(headers).split('\n').forEach(function (line) {
      var c = line.indexOf(':');
      if (c > 0) init.headers[line.substring(0, c).trim()] = line.substring(c + 1).trim();
    });
    if (init.method === 'POST') init.body = HEAPU8.slice(body, body + bodyLength);
    var controller = new AbortController();
    init.signal = controller.signal;
    var timedOut = false;
    var timer = setTimeout(function () { timedOut = true; controller.abort(); }, Math.max(1, timeoutMs));
    veyrantFetches[id] = controller;
    function done(status, headerText, bytes, error, redirectedTo) {
      clearTimeout(timer);
      if (!(id in veyrantFetches)) return;  // aborted by a shutdown
      delete veyrantFetches[id];
      var alloc = function (s) {
        if (s === null) return 0;
        var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
      };
      var h = alloc(headerText), e = alloc(error), r = alloc(redirectedTo);
      var b = 0, n = bytes ? bytes.length : 0;
      if (n) { b = _malloc(n); HEAPU8.set(bytes, b); }
      try {
        Module['_veyrant_http_done'](id, status, h, b, n, e, r);
      } finally {
        [h, b, e, r].forEach(function (p) { if (p) _free(p); });
      }
    }
    fetch(u, init).then(function (resp) {
      if (resp.type === 'opaqueredirect') {
        // The browser hides where it would have gone.
        done(0, null, null, 'redirect (3xx) refused', null);
        return;
      }
      var lines = [];
      resp.headers.forEach(function (v, k) { lines.push(k + ': ' + v); });
      var length = Number(resp.headers.get('content-length') || 0);
      if (length > maxBodyBytes) {
        controller.abort();
        done(0, null, null, 'body larger than ' + maxBodyBytes + ' bytes', null);
        return;
      }
      return resp.arrayBuffer().then(function (buf) {
        if (buf.byteLength > maxBodyBytes) {
          done(0, null, null, 'body larger than ' + maxBodyBytes + ' bytes', null);
          return;
        }
        done(resp.status, lines.join('\n'), new Uint8Array(buf), null, resp.redirected ? resp.url : null);
      });
    }).catch(function (err) {
      done(0, null, null, timedOut ? 'timed out after ' + timeoutMs + ' ms' :
           controller.signal.aborted ? 'cancelled' : String(err && err.message || err), null);
    });
  },

  veyrant_fetch_abort__deps: ['$veyrantFetches'],
  veyrant_fetch_abort: function (id) {
    var c = veyrantFetches[id];
    delete veyrantFetches[id];
    if (c) c.abort();
  },

  // After a settings commit: copy the data folder to IndexedDB soon, once
  // for a burst of commits, and again if more came while it was copying.
  // (dynCall rides along: SDL's audio code calls it and nothing else pulls it in.)
  veyrant_persist_data__deps: ['$dynCall'],
  veyrant_persist_data: function () {
    Module['veyrantPersistSoon']();
  },
});
