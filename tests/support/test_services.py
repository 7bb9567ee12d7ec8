#!/usr/bin/env python3
"""Starts and stops what a test program uses of this machine when it cannot start it itself:
one built for Windows runs under Wine, which can start a program of this system but neither
wait for it nor end it.

    test_services.py start FOLDER [WINEPREFIX]   starts every service
    test_services.py stop FOLDER                 ends them

The test program is given FOLDER. It holds one folder per test server (http_server.py drives
it: files/, routes, requests.log, port) and their certificates, made with openssl for this
run: "ca.pem", the authority that signed the servers' certificates; "other-ca.pem", an
authority that signed none; "self-signed.pem", the certificate of the server of that name.

    http           plain http
    https          a certificate for localhost, signed by ca.pem
    https-elsewhere a certificate for elsewhere.invalid, signed by ca.pem
    https-expired  a certificate for localhost, signed by ca.pem, expired in 2020
    https-self-signed a certificate for localhost that signed itself

two ports of 127.0.0.1 that serve nothing, each with its number in FOLDER/NAME/port:
"refusing" turns every connection away, "unanswered" listens with its queue filled, so that a
new connection is never completed and the client waits until it gives up; and, given the
Wine prefix the test program runs in, FOLDER/programs, where it asks for programs of this
machine to be run (see run_programs). Every process ends by itself after LIFETIME seconds,
should nothing stop it.
"""

import glob
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "http_server.py")
LIFETIME = 900
PORTS = "ports"
PROGRAMS = "programs"
SERVERS = {
    "http": None,
    "https": "localhost",
    "https-elsewhere": "elsewhere",
    "https-expired": "expired",
    "https-self-signed": "self-signed",
}


def openssl(folder, *arguments):
    with open(os.path.join(folder, "openssl.log"), "a") as log:
        subprocess.run(["openssl", *arguments], check=True, stdout=log, stderr=log, timeout=60)


def make_authority(folder, name, subject):
    openssl(folder, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-days", "2", "-subj", "/CN=" + subject, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign",
            "-keyout", os.path.join(folder, name + ".key"), "-out", os.path.join(folder, name + ".pem"))


def make_server_certificate(folder, name, host, start=None, end=None):
    """A certificate for the host signed by ca.pem, valid from start to end (openssl's
    YYMMDDHHMMSSZ), by default for two days from now."""
    authority = os.path.join(folder, "authority")
    os.makedirs(authority, exist_ok=True)
    for file, content in (("index.txt", ""), ("serial", "%016x\n" % (int(time.time() * 1000) + len(name)))):
        with open(os.path.join(authority, file), "w") as out:
            out.write(content)
    configuration = os.path.join(authority, "openssl.cnf")
    with open(configuration, "w") as out:
        out.write("[ca]\ndefault_ca = test\n"
                  "[test]\ndir = %s\ndatabase = $dir/index.txt\nnew_certs_dir = $dir\nserial = $dir/serial\n"
                  "default_md = sha256\ndefault_days = 2\npolicy = anything\nunique_subject = no\n"
                  "[anything]\ncommonName = supplied\n"
                  "[server]\nbasicConstraints = CA:FALSE\nkeyUsage = digitalSignature\n"
                  "extendedKeyUsage = serverAuth\nsubjectAltName = DNS:%s\n" % (authority, host))
    request = os.path.join(authority, name + ".csr")
    openssl(folder, "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-subj", "/CN=" + host, "-keyout", os.path.join(folder, name + ".key"), "-out", request)
    dates = ["-startdate", start, "-enddate", end] if start else []
    openssl(folder, "ca", "-batch", "-notext", "-config", configuration, "-extensions", "server",
            "-cert", os.path.join(folder, "ca.pem"), "-keyfile", os.path.join(folder, "ca.key"),
            "-in", request, "-out", os.path.join(folder, name + ".pem"), *dates)


def make_certificates(folder):
    make_authority(folder, "ca", "Ventaro Test Authority")
    make_authority(folder, "other-ca", "Ventaro Other Authority")
    make_server_certificate(folder, "localhost", "localhost")
    make_server_certificate(folder, "elsewhere", "elsewhere.invalid")
    make_server_certificate(folder, "expired", "localhost", "200101000000Z", "200201000000Z")
    openssl(folder, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost",
            "-keyout", os.path.join(folder, "self-signed.key"), "-out", os.path.join(folder, "self-signed.pem"))


def spawn(folder, name, command):
    """Starts a process of its own session, its number in FOLDER/NAME/pid and its output beside it."""
    home = os.path.join(folder, name)
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, "out"), "w") as out, open(os.path.join(home, "err"), "w") as err:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=err, start_new_session=True)
    with open(os.path.join(home, "pid"), "w") as pid:
        pid.write(str(process.pid))
    return process


def write_port(folder, name, port):
    home = os.path.join(folder, name)
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, "port.new"), "w") as out:
        out.write(str(port))
    os.replace(os.path.join(home, "port.new"), os.path.join(home, "port"))


def hold(folder):
    """Holds the refusing and the unanswered port until the end of its lifetime."""
    refusing = socket.socket()
    refusing.bind(("127.0.0.1", 0))
    unanswered = socket.socket()
    unanswered.bind(("127.0.0.1", 0))
    unanswered.listen(0)
    fillers = []
    for _ in range(3):
        filler = socket.socket()
        filler.setblocking(False)
        filler.connect_ex(unanswered.getsockname())
        fillers.append(filler)
    write_port(folder, "refusing", refusing.getsockname()[1])
    write_port(folder, "unanswered", unanswered.getsockname()[1])
    time.sleep(LIFETIME)


def unix_path(text, prefix):
    """The file a Windows path of the prefix names; any other text as it is."""
    match = re.fullmatch(r"([A-Za-z]):[\\/](.*)", text, re.S)
    if not match:
        return text
    drive = os.path.realpath(os.path.join(prefix, "dosdevices", match.group(1).lower() + ":"))
    return os.path.join(drive, match.group(2).replace("\\", "/"))


def run_program(request, prefix):
    """Runs what NAME.request asks, and answers in NAME.answer with the exit code (empty when
    the program could not start or overran). A request is UTF-8 text of fields ended by NUL:
    the seconds the program may take, the Wine prefix of the asking program (empty: the one
    named at the start), the files its output and its errors go to (empty: none), then its
    arguments. Windows paths among them are given as the files they name."""
    with open(request, "rb") as content:
        fields = content.read().decode("utf-8").split("\0")[:-1]
    os.remove(request)
    seconds, asking, output, errors, arguments = float(fields[0]), fields[1], fields[2], fields[3], fields[4:]
    prefix = asking or prefix
    code = ""
    try:
        with open(unix_path(output, prefix) if output else os.devnull, "wb") as out, \
                open(unix_path(errors, prefix) if errors else os.devnull, "wb") as err:
            code = str(subprocess.run([unix_path(argument, prefix) for argument in arguments],
                                      stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=seconds).returncode)
    except (OSError, subprocess.TimeoutExpired):
        pass
    answer = request[:-len(".request")] + ".answer"
    with open(answer + ".new", "w") as out:
        out.write(code)
    os.replace(answer + ".new", answer)


def run_programs(folder, prefix):
    """Serves the requests of FOLDER/programs, one at a time, until the end of its lifetime."""
    home = os.path.join(folder, PROGRAMS)
    write_port(folder, PROGRAMS, 0)
    deadline = time.monotonic() + LIFETIME
    while time.monotonic() < deadline:
        for request in sorted(glob.glob(os.path.join(home, "*.request"))):
            run_program(request, prefix)
        time.sleep(0.01)


def start(folder, prefix=None):
    stop(folder)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    make_certificates(folder)
    servers = []
    for name, certificate in SERVERS.items():
        home = os.path.join(folder, name)
        os.makedirs(os.path.join(home, "files"))
        command = [sys.executable, SERVER, home, "--lifetime", str(LIFETIME)]
        if certificate:
            command += ["--certificate", os.path.join(folder, certificate + ".pem"),
                        "--key", os.path.join(folder, certificate + ".key")]
        servers.append((name, home, spawn(folder, name, command)))
    script = os.path.abspath(__file__)
    servers.append((PORTS, os.path.join(folder, "unanswered"), spawn(folder, PORTS, [sys.executable, script, "hold", folder])))
    if prefix:
        servers.append((PROGRAMS, os.path.join(folder, PROGRAMS),
                        spawn(folder, PROGRAMS, [sys.executable, script, "programs", folder, prefix])))
    deadline = time.monotonic() + 20
    for name, home, process in servers:
        while not os.path.exists(os.path.join(home, "port")):
            if process.poll() is not None or time.monotonic() > deadline:
                sys.exit("test_services.py: %s did not start (see %s)" % (name, os.path.join(folder, name, "err")))
            time.sleep(0.01)


def is_ours(process, folder):
    """Whether the process is still one this script started for the folder, not another that
    got its number since."""
    try:
        with open("/proc/%d/cmdline" % process, "rb") as cmdline:
            arguments = cmdline.read().split(b"\0")
    except OSError:
        return False
    scripts = {SERVER.encode(), os.path.abspath(__file__).encode()}
    return bool(scripts & set(arguments)) and any(argument.startswith(folder.encode()) for argument in arguments)


def stop(folder):
    for name in [*SERVERS, PORTS, PROGRAMS]:
        try:
            with open(os.path.join(folder, name, "pid")) as pid:
                process = int(pid.read())
            os.remove(os.path.join(folder, name, "pid"))
        except (OSError, ValueError):
            continue
        if is_ours(process, folder):
            os.killpg(process, signal.SIGTERM)


def main():
    commands = {"start": start, "stop": stop, "hold": hold, "programs": run_programs}
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in commands:
        sys.exit("usage: test_services.py start FOLDER [WINEPREFIX] | stop FOLDER")
    commands[sys.argv[1]](os.path.abspath(sys.argv[2]), *sys.argv[3:])


if __name__ == "__main__":
    main()
