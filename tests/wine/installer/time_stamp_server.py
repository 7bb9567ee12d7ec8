"""An RFC 3161 time-stamp server on loopback for the signing tests: time_stamp_server.py FOLDER.

FOLDER holds the server's certificate tsa.pem (for time stamping) and its key tsa.key. Each
request posted is answered by openssl ts; the port is printed on the first line.
"""
import http.server
import pathlib
import subprocess
import sys

folder = pathlib.Path(sys.argv[1])
(folder / "tsa.cnf").write_text(f"""[tsa]
default_tsa = answer
[answer]
serial = {folder / 'serial'}
signer_cert = {folder / 'tsa.pem'}
signer_key = {folder / 'tsa.key'}
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
accuracy = secs:1
ess_cert_id_alg = sha256
""")
(folder / "serial").write_text("01\n")


class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = folder / "query.tsq"
        reply = folder / "reply.tsr"
        query.write_bytes(self.rfile.read(int(self.headers["Content-Length"])))
        subprocess.run(["openssl", "ts", "-reply", "-config", str(folder / "tsa.cnf"), "-queryfile", str(query),
                        "-out", str(reply)], check=True, capture_output=True)
        answer = reply.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)


server = http.server.HTTPServer(("127.0.0.1", 0), TimeStamps)
print(server.server_address[1], flush=True)
server.serve_forever()
