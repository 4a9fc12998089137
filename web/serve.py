#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 only, with the types the page needs.

serve.py SITE [PORT]  (PORT 0 picks a free one)
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".tsv": "text/tab-separated-values; charset=utf-8",
        ".dic": "application/octet-stream",
    })

    def log_request(self, code="-", size="-"):
        if self.server.requested is not None:
            self.server.requested.append((self.path, self.headers.get("Referer", "")))
        super().log_request(code, size)

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


def server(site, port=0, quiet=False, requested=None):
    """requested: a list that gets (path, referrer) of every request served."""
    s = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
    s.daemon_threads = True
    s.quiet = quiet
    s.requested = requested
    return s


def main():
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    s = server(site, port)
    print(f"Sorivant's page: http://127.0.0.1:{s.server_address[1]}/  (Ctrl+C stops)", flush=True)
    try:
        s.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
