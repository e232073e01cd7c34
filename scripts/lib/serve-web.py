"""Serves a folder on 127.0.0.1 over HTTP, for the web page of the game.

    python3 serve-web.py FOLDER [PORT]

PORT 0 (the default) takes a free one. The first line printed is the
address of the folder, http://127.0.0.1:PORT/, flushed at once, so that a
caller can read it; requests are not logged. Ends on SIGTERM or SIGINT.
"""
import functools
import http.server
import signal
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream"})

    def log_message(self, format, *args):
        pass

    def end_headers(self):
        # Each load takes the files as built, never a cached copy.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: serve-web.py FOLDER [PORT]", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    handler = functools.partial(QuietHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"tovo: 127.0.0.1 port {port}: {error.strerror}; give another port", file=sys.stderr)
        return 1
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(0))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
