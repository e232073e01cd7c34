"""Serves a folder on 127.0.0.1 over HTTP, for the web page of the game.

    python3 serve-web.py [--while-stdin-open | --page PAGE] FOLDER [PORT]

PORT 0 (the default) takes a free one. With --while-stdin-open it also ends
when its standard input closes: a test that starts it through a pipe ends
it by ending, however it ends. The first line printed is the
address of the folder, http://127.0.0.1:PORT/, flushed at once, so that a
caller can read it; with --page, it is a line for a player instead, that
names the address of PAGE in the folder. Requests are not logged. Ends on
SIGTERM or SIGINT.
"""
import functools
import http.server
import os
import signal
import sys
import threading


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


def end_when_stdin_closes():
    while sys.stdin.buffer.read(4096):
        pass
    os.kill(os.getpid(), signal.SIGTERM)


def main():
    arguments = sys.argv[1:]
    watch_stdin = arguments[:1] == ["--while-stdin-open"]
    if watch_stdin:
        arguments = arguments[1:]
    page = None
    if arguments[:1] == ["--page"] and len(arguments) >= 2:
        page = arguments[1]
        arguments = arguments[2:]
    if len(arguments) not in (1, 2):
        print("usage: serve-web.py [--while-stdin-open | --page PAGE] FOLDER [PORT]",
              file=sys.stderr)
        return 2
    folder = arguments[0]
    port = int(arguments[1]) if len(arguments) == 2 else 0
    handler = functools.partial(QuietHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"tovo: 127.0.0.1 port {port}: {error.strerror}; give another port", file=sys.stderr)
        return 1
    # Nothing of the server's needs closing but its socket, which goes with
    # the process; leaving at once keeps clear of the thread on stdin.
    signal.signal(signal.SIGTERM, lambda number, frame: os._exit(0))
    if watch_stdin:
        threading.Thread(target=end_when_stdin_closes, daemon=True).start()
    address = f"http://127.0.0.1:{server.server_address[1]}/"
    if page is None:
        print(address, flush=True)
    else:
        print(f"Tovo plays at {address}{page} (Ctrl-C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
