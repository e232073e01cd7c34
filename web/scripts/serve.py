"""Serves a folder on 127.0.0.1 over HTTP, for the web page of the game.

    python3 serve.py [--while-stdin-open | --page PAGE] FOLDER [PORT]

PORT 0 (the default) takes a free one; a PORT that is not a number from 0
to 65535 is refused with one line, status 2. With --while-stdin-open it
also ends when its standard input closes: a test that starts it through a
pipe ends it by ending, however it ends. The first line printed is the
address of the folder, http://127.0.0.1:PORT/, flushed at once, so that a
caller can read it; with --page, it is a line for a player instead, that
names the address of PAGE in the folder. Ends on SIGTERM or SIGINT.

Any page open in the player's browser can send it requests, so it serves
the folder's files and nothing else: no listing of a folder (a folder
without index.html is not found), nothing that lies outside the folder
once symbolic links are followed (not found either), and a request whose
path cannot name a file (a NUL byte, an undecodable name) gets 400.
Requests are answered in parallel, each on a thread of its own, and are
not logged; an unforeseen failure of one prints a single line, a client
that went away prints nothing.
"""
import functools
import http.server
import os
import signal
import sys
import threading

# The longest a connection may wait on its client for a request (seconds),
# so that clients that connect and send nothing cannot pile up threads.
REQUEST_TIMEOUT = 10


def inside(folder, path):
    """Whether path, its symbolic links followed, lies in folder (real)."""
    real = os.path.realpath(path)
    return real == folder or real.startswith(folder + os.sep)


def nameable(path):
    """Whether path can name a file: encodable, without a NUL byte."""
    try:
        return b"\0" not in os.fsencode(path)
    except UnicodeError:
        return False


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream"})
    timeout = REQUEST_TIMEOUT

    def log_message(self, format, *args):
        pass

    def end_headers(self):
        # Each load takes the files as built, never a cached copy.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if not nameable(path):
            self.send_error(400, "Bad request path")
            return None
        folder = os.path.realpath(self.directory)
        candidates = [path]
        if os.path.isdir(path):
            candidates += [os.path.join(path, index) for index in ("index.html", "index.htm")]
        if not all(inside(folder, candidate) for candidate in candidates):
            self.send_error(404, "File not found")
            return None
        return super().send_head()

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None


class Server(http.server.ThreadingHTTPServer):
    # A browser opens several connections at once, and a page many more:
    # a queue of 5 (the default) overflows, and a connection refused that
    # way is tried again by the client only after a second.
    request_queue_size = 1024

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, TimeoutError)):
            return
        print(f"tovo: a request from {client_address[0]} failed: {error!r}", file=sys.stderr)


def end_when_stdin_closes():
    while sys.stdin.buffer.read(4096):
        pass
    os.kill(os.getpid(), signal.SIGTERM)


def parse_port(text):
    """The port that text names (0 to 65535), or None."""
    if not text.isascii() or not text.isdigit() or int(text) > 65535:
        return None
    return int(text)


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
        print("usage: serve.py [--while-stdin-open | --page PAGE] FOLDER [PORT]",
              file=sys.stderr)
        return 2
    folder = arguments[0]
    port = parse_port(arguments[1]) if len(arguments) == 2 else 0
    if port is None:
        print(f"tovo: the port is a number from 0 to 65535, not \"{arguments[1]}\"", file=sys.stderr)
        return 2
    handler = functools.partial(QuietHandler, directory=folder)
    try:
        server = Server(("127.0.0.1", port), handler)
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
