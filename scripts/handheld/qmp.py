#!/usr/bin/env python3
"""screendump through qemu's QMP socket: qmp.py SOCKET FILE.ppm

Connects, leaves the capabilities negotiation, asks for a screendump of the
display into FILE.ppm and waits for qemu's answer; exits 1, saying why, when
qemu reports an error or the socket fails."""
import json
import socket
import sys


def main():
    if len(sys.argv) != 3:
        print("usage: qmp.py SOCKET FILE.ppm", file=sys.stderr)
        return 2
    try:
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.settimeout(60)
        connection.connect(sys.argv[1])
        stream = connection.makefile("rw")

        def ask(command, **arguments):
            request = {"execute": command}
            if arguments:
                request["arguments"] = arguments
            stream.write(json.dumps(request) + "\n")
            stream.flush()
            while True:
                reply = json.loads(stream.readline())
                if "return" in reply:
                    return
                if "error" in reply:
                    raise RuntimeError(f"{command}: {reply['error'].get('desc')}")

        json.loads(stream.readline())  # the greeting
        ask("qmp_capabilities")
        ask("screendump", filename=sys.argv[2])
        connection.close()
    except (OSError, ValueError, RuntimeError) as error:
        print(f"qmp.py: {error}", file=sys.stderr)
        return 1
    return 0


sys.exit(main())
