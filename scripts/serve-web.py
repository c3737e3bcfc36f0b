#!/usr/bin/env python3
"""Serves a folder (the web page's site) on 127.0.0.1 as a static host should: gzip for the
texts and the WebAssembly module when the browser accepts it, and cache lifetimes that let
a new build reach the browser at once.

    python3 scripts/serve-web.py PORT FOLDER

Every answer carries "Cache-Control: no-cache": the browser may keep a file but asks the
server (a 304 costs a few bytes) before using it. The page works offline through its
service worker, which caches every file itself and replaces them all when sw.js changes,
so longer lifetimes gain little. Compressed answers are made once per file and kept in
memory while the file is unchanged.
"""
import gzip
import http.server
import os
import sys

COMPRESSED = {".html", ".js", ".mjs", ".css", ".wasm", ".svg", ".webmanifest", ".json", ".dat", ".txt"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".mjs": "text/javascript"}
    cache = {}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's slash
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path):
            return super().send_head()
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns, stat.st_size)
        body = self.cache.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 9, mtime=0)
            self.cache[key] = body
        etag = '"%x-%x-gz"' % (stat.st_mtime_ns, stat.st_size)
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return _Body(body)


class _Body:
    """The compressed bytes as the file object send_head's caller copies and closes."""

    def __init__(self, data):
        self.data, self.done = data, False

    def read(self, size=-1):
        if self.done:
            return b""
        self.done = True
        return self.data

    def close(self):
        pass


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    handler = lambda *args, **kwargs: Handler(*args, directory=folder, **kwargs)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
