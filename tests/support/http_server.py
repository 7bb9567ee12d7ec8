#!/usr/bin/env python3
"""The tests' HTTP server on 127.0.0.1 (tests/support/LoopbackHttpServer.h drives it).

It serves the files under FOLDER/files, plays the behaviour that FOLDER/routes gives a path
(one line per path: path, behaviour, argument, separated by tabs; read at every request),
logs every request to FOLDER/requests.log (the request line, the header lines, an empty
line) and writes its port to FOLDER/port once it listens. It ends by itself after
--lifetime seconds.
"""

import argparse
import email.utils
import hashlib
import http.server
import os
import re
import ssl
import threading
import time
import urllib.parse

# Bounds of the behaviours that keep a connection waiting.
STALL_SECONDS = 10
SLOW_PART = 300
SLOW_PAUSE = 0.02


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def setup(self):
        super().setup()
        if isinstance(self.connection, ssl.SSLSocket):
            self.connection.do_handshake()

    def do_GET(self):
        self.server.log(self)
        # Through a proxy the target is a whole URL.
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        behaviour, argument = self.server.route(path)
        self.validators = self.server.validators(path)
        getattr(self, "play_" + behaviour)(argument, self.server.body(path))

    def head(self, status, headers):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()

    def requested_start(self):
        """The first byte a "Range: bytes=N-" asks for, or None."""
        match = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
        return int(match.group(1)) if match else None

    def if_range_holds(self):
        if_range = self.headers.get("If-Range")
        return if_range is None or if_range in [value for _, value in self.validators]

    def play_whole(self, body):
        self.head(200, [("Content-Length", str(len(body)))] + self.validators)
        self.wfile.write(body)

    def play_part(self, body, start):
        """206 with the bytes from start on."""
        if start >= len(body):
            self.head(416, [("Content-Range", "bytes */%d" % len(body)), ("Content-Length", "0")])
            return
        self.head(206, [("Content-Range", "bytes %d-%d/%d" % (start, len(body) - 1, len(body))),
                        ("Content-Length", str(len(body) - start))] + self.validators)
        self.wfile.write(body[start:])

    def play_file(self, _, body):
        """A file as a web server serves it: its validators, and a range when If-Range holds."""
        if body is None:
            self.play_status("404", b"Not found\n")
            return
        start = self.requested_start()
        if start is not None and self.if_range_holds():
            self.play_part(body, start)
        else:
            self.play_whole(body)

    def play_ignorerange(self, _, body):
        self.play_whole(body or b"")

    def play_ignoreifrange(self, _, body):
        body = body or b""
        start = self.requested_start()
        if start is None:
            self.play_whole(body)
        else:
            self.play_part(body, start)

    def play_wrongrange(self, _, body):
        body = body or b""
        start = self.requested_start()
        if start is None:
            self.play_whole(body)
        else:
            # A byte past the one asked for: appended, the package would lack it.
            self.play_part(body, start + 1)

    def play_status(self, status, body):
        body = body or b""
        self.head(int(status), [("Content-Type", "application/octet-stream"), ("Content-Length", str(len(body)))])
        self.wfile.write(body)

    def play_close(self, _, body):
        self.head(200, [("Connection", "close")])
        self.wfile.write(body or b"")
        self.close_connection = True

    def play_chunked(self, cut, body):
        """With the argument "cut", the connection closes half way, between two chunks."""
        body = body or b""
        self.head(200, [("Transfer-Encoding", "chunked")])
        end = len(body) // 2 if cut == "cut" else len(body)
        sizes, at, turn = (700, 1300, 1), 0, 0
        while at < end:
            chunk = body[at:at + sizes[turn % 3]]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            at, turn = at + len(chunk), turn + 1
        if cut == "cut":
            self.close_connection = True
        else:
            self.wfile.write(b"0\r\n\r\n")

    def play_stall(self, _, body):
        self.head(200, [("Content-Length", str(len(body or b"")))])
        self.connection.settimeout(STALL_SECONDS)
        try:
            self.rfile.read(1)  # until the client gives up
        except OSError:
            pass
        self.close_connection = True

    def play_drop(self, percent, body):
        body = body or b""
        self.head(200, [("Content-Length", str(len(body)))] + self.validators)
        self.wfile.write(body[:len(body) * int(percent or 50) // 100])
        self.close_connection = True

    def play_redirect(self, location, _):
        self.head(302, [("Location", location), ("Content-Length", "6")])
        self.wfile.write(b"Moved\n")

    def play_slow(self, milliseconds, body):
        body = body or b""
        time.sleep(int(milliseconds) / 1000)
        self.head(200, [("Content-Length", str(len(body)))])
        for at in range(0, len(body), SLOW_PART):
            self.wfile.write(body[at:at + SLOW_PART])
            time.sleep(SLOW_PAUSE)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, folder, context):
        super().__init__(("127.0.0.1", 0), Handler)
        self.folder = folder
        self.log_lock = threading.Lock()
        if context:
            self.socket = context.wrap_socket(self.socket, server_side=True, do_handshake_on_connect=False)

    def route(self, path):
        # The last line for a path is the one that counts.
        found = ("file", "")
        try:
            with open(os.path.join(self.folder, "routes"), encoding="utf-8") as routes:
                for line in routes:
                    fields = line.rstrip("\n").split("\t")
                    if fields[0] == path:
                        found = (fields[1], fields[2] if len(fields) > 2 else "")
        except FileNotFoundError:
            pass
        return found

    def body(self, path):
        names = [name for name in path.split("/") if name]
        if not names or ".." in names:
            return None
        try:
            with open(os.path.join(self.folder, "files", *names), "rb") as file:
                return file.read()
        except OSError:
            return None

    def validators(self, path):
        """A strong ETag from the content and the Last-Modified of the file, as web servers send them."""
        names = [name for name in path.split("/") if name]
        file = os.path.join(self.folder, "files", *names)
        if not names or ".." in names or not os.path.isfile(file):
            return []
        with open(file, "rb") as content:
            digest = hashlib.sha256(content.read()).hexdigest()[:20]
        return [("ETag", '"%s"' % digest), ("Last-Modified", email.utils.formatdate(os.path.getmtime(file), usegmt=True))]

    def log(self, handler):
        lines = [handler.requestline] + ["%s: %s" % item for item in handler.headers.items()]
        with self.log_lock, open(os.path.join(self.folder, "requests.log"), "a", encoding="utf-8") as log:
            log.write("\n".join(lines) + "\n\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--certificate", help="PEM certificate: serve https")
    parser.add_argument("--key", help="PEM private key of the certificate")
    parser.add_argument("--lifetime", type=float, default=900)
    arguments = parser.parse_args()

    context = None
    if arguments.certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(arguments.certificate, arguments.key)
    server = Server(arguments.folder, context)
    ender = threading.Timer(arguments.lifetime, os._exit, [0])
    ender.daemon = True
    ender.start()

    port_file = os.path.join(arguments.folder, "port")
    with open(port_file + ".new", "w", encoding="utf-8") as port:
        port.write(str(server.server_address[1]))
    os.replace(port_file + ".new", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
