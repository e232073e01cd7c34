"""The page's server (web/scripts/serve.py, behind scripts/play-web) as
any page in the player's browser may use it:

    python3 serve-test.py

On a folder of its own on 127.0.0.1: files are served, a request whose path
cannot name a file gets 400 and nothing on the terminal, a folder is never
listed, nothing outside the folder is served through a symbolic link or a
climb, 200 requests at once are all answered without one of them waiting
for a second, and play-web refuses a bad port with one line and status 2.
Each case prints "ok - NAME" or "not ok - NAME: why"; the last line counts
them. The slowest of the parallel requests is printed as a figure.
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", ".."))
server_script = os.path.join(root, "web", "scripts", "serve.py")
play_web = os.path.join(root, "scripts", "play-web")

results = {"passed": 0, "failed": 0}


def report(name, failure=None):
    if failure:
        results["failed"] += 1
        print(f"not ok - {name}: {failure}", flush=True)
    else:
        results["passed"] += 1
        print(f"ok - {name}", flush=True)


def request(port, target, timeout=20):
    """The status and body of a GET of target (sent as it stands)."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as connection:
        connection.sendall(f"GET {target} HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n".encode("latin-1"))
        reply = b""
        while True:
            data = connection.recv(65536)
            if not data:
                break
            reply += data
    if not reply:
        return None, b""
    head, _, body = reply.partition(b"\r\n\r\n")
    return int(head.split(b" ")[1]), body


def make_folders(scratch):
    """The served folder, and beside it what must not be served."""
    served = os.path.join(scratch, "web")
    outside = os.path.join(scratch, "outside")
    os.makedirs(os.path.join(served, "examples"))
    os.makedirs(os.path.join(served, "with-index"))
    os.makedirs(outside)
    with open(os.path.join(served, "tovo.html"), "w") as file:
        file.write("<p>the page</p>")
    with open(os.path.join(served, "examples", "sprites.html"), "w") as file:
        file.write("<p>an example</p>")
    with open(os.path.join(served, "with-index", "index.html"), "w") as file:
        file.write("<p>an index</p>")
    with open(os.path.join(outside, "secret"), "w") as file:
        file.write("not for the page")
    os.symlink(os.path.join(outside, "secret"), os.path.join(served, "secret-link"))
    os.symlink(outside, os.path.join(served, "outside-link"))
    os.symlink(os.path.join(served, "tovo.html"), os.path.join(served, "inner-link.html"))
    return served


def start_server(served):
    server = subprocess.Popen([sys.executable, server_script, "--while-stdin-open", served],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    address = server.stdout.readline().decode().strip()
    port = int(address.rsplit(":", 1)[1].strip("/"))
    return server, port


def check_files(port):
    cases = [
        ("/tovo.html", 200, b"<p>the page</p>"),
        ("/tovo.html?depth=32", 200, b"<p>the page</p>"),
        ("/examples/sprites.html", 200, b"<p>an example</p>"),
        ("/inner-link.html", 200, b"<p>the page</p>"),
        ("/with-index/", 200, b"<p>an index</p>"),
    ]
    failures = []
    for target, status, body in cases:
        got_status, got_body = request(port, target)
        if (got_status, got_body) != (status, body):
            failures.append(f"{target}: {got_status} {got_body[:40]!r}")
    report("the folder's files are served, a link inside it too", "; ".join(failures))


def check_refusals(port):
    cases = [
        ("/tovo.html%00.png", 400, "a NUL byte"),
        ("/%00", 400, "a NUL byte alone"),
        ("/examples/%ed%a0%80.html", 400, "a name that is no text"),
        ("/", 404, "the folder itself, without index.html"),
        ("/examples/", 404, "a folder without index.html"),
        ("/secret-link", 404, "a link to a file outside"),
        ("/outside-link/secret", 404, "a file through a link to a folder outside"),
        ("/outside-link/", 404, "a link to a folder outside"),
        ("/../outside/secret", 404, "a climb"),
        ("/%2e%2e/outside/secret", 404, "an encoded climb"),
    ]
    failures = []
    for target, status, what in cases:
        got_status, got_body = request(port, target)
        if got_status != status or b"not for the page" in got_body or b"<title>Directory" in got_body:
            failures.append(f"{what} ({target}): {got_status}")
    report("bad paths get 400; folders, links out and climbs are not found", "; ".join(failures))


def check_parallel(port, count=200):
    """count requests at once: each answered, none after a second's wait
    (the client's next try of a connection that the server's queue did not
    take); the slowest, as a figure."""
    start = threading.Barrier(count)
    times = [None] * count
    statuses = [None] * count

    def one(index):
        start.wait()
        began = time.monotonic()
        try:
            statuses[index] = request(port, "/tovo.html", timeout=20)[0]
        except OSError as error:
            statuses[index] = repr(error)
        times[index] = time.monotonic() - began

    threads = [threading.Thread(target=one, args=(index,)) for index in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(60)
    answered = sum(1 for status in statuses if status == 200)
    slowest = max(t for t in times if t is not None) if any(t is not None for t in times) else None
    failure = None
    if answered != count:
        failure = f"{answered} of {count} answered 200: {[s for s in statuses if s != 200][:3]}"
    elif slowest >= 1.0:
        failure = f"the slowest waited {slowest:.2f} s: a connection was turned away and tried again"
    report(f"{count} requests at once are all answered, none after a wait", failure)
    if slowest is not None:
        print(f"benchmark: {count} parallel requests to the server, the slowest answered in "
              f"{slowest * 1000:.0f} ms", flush=True)


def check_ports(scratch):
    build = os.path.join(scratch, "build")
    os.makedirs(os.path.join(build, "web"))
    with open(os.path.join(build, "web", "tovo.html"), "w") as file:
        file.write("<p>the page</p>")
    failures = []
    for port in ["99999", "65536", "abc", "-1", "", "8O80", "\u0968\u0966"]:
        try:
            run = subprocess.run([play_web, "--folder", build, port], capture_output=True,
                                 text=True, timeout=20)
        except subprocess.TimeoutExpired:
            failures.append(f"{port!r}: still serving after 20 s")
            continue
        lines = run.stderr.splitlines()
        if run.returncode != 2 or len(lines) != 1 or "Traceback" in run.stderr or run.stdout:
            failures.append(f"{port!r}: status {run.returncode}, {len(lines)} lines: {run.stderr[-200:]!r}")
    report("play-web refuses a bad port with one line and status 2", "; ".join(failures))


def main():
    # Ended from outside (a timeout, Ctrl-C): the server and the folder go
    # all the same.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(1))
    scratch = tempfile.mkdtemp(prefix="tovo-serve-test-")
    server = None
    try:
        served = make_folders(scratch)
        server, port = start_server(served)
        check_files(port)
        check_refusals(port)
        check_parallel(port)
        # The server still serves after all that, and has said nothing.
        status, _ = request(port, "/tovo.html")
        server.stdin.close()
        server.wait(20)
        said = server.stderr.read().decode(errors="replace")
        report("the server serves on and prints nothing for bad requests",
               None if status == 200 and not said else f"status {status}, printed: {said[:300]!r}")
        check_ports(scratch)
    finally:
        if server is not None and server.poll() is None:
            server.kill()
            server.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{results['passed']} passed, {results['failed']} failed", flush=True)
    return 0 if results["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
