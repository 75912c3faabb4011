#!/usr/bin/env python3
"""A private PC/SC stack for tests: pcscd with the virtual reader driver (vpcd) and one
virtual contactless card, steered line by line on stdin.

    pcsc_stack.py FOLDER

FOLDER receives pcscd's socket (FOLDER/pcscd.comm: point PCSCLITE_CSOCK_NAME at it) and its
reader configuration. pcscd is started by socket activation on that socket, so it never
touches the socket of a pcscd the machine may run; it still writes its pid file under
/run/pcscd, which it removes when it stops.

Commands, each answered by one line "ok" (or "error ..."):
    start            start pcscd, with the virtual reader if it is plugged
    stop             stop pcscd
    plug             add the virtual reader; a running pcscd sees it once started again (it
                     rereads its reader configuration only at start)
    present UIDHEX   hold a card to the reader that answers FF CA 00 00 00 with the UID and 90 00
    refuse SW        hold a card that answers FF CA 00 00 00 with the status word SW (4 hex digits)
    vanish           hold a card that is taken away as FF CA 00 00 00 reaches it
    remove           take the card away
    freeze           stop pcscd where it stands (SIGSTOP): its socket still accepts
                     connections, and nothing answers them
    thaw             let a frozen pcscd go on
    quit             remove the card, stop pcscd and end (end of input does the same)

vpcd listens for the card on a TCP port (two slots: the port and the next one) on every
interface: its "reversed" mode, where it would connect to the card instead, aborts pcscd
while no card answers. The ports are free ones, picked when the stack starts.
"""

import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

ATR = bytes.fromhex("3B8F8001804F0CA000000306030001000000006A")
GET_UID = bytes.fromhex("FFCA000000")
# The control code that asks for the card's ATR; the others (power off, on, reset) want none.
CTRL_ATR = 4
# What pcscd logs (at --info) as it sees a card come and go.
INSERTED = "Card inserted into"
REMOVED = "Card Removed From"


class Card:
    """The card side of the vpcd protocol: messages framed by a two-byte big-endian length;
    one byte is a control code, more is an APDU. Held to the reader, the card connects to
    vpcd's port; taken away, it closes the connection."""

    def __init__(self, port):
        self.port = port
        self.answer = None
        self.connection = None

    def present(self, answer):
        self.remove()
        self.answer = answer
        deadline = time.monotonic() + 10
        while True:
            try:
                self.connection = socket.create_connection(("127.0.0.1", self.port))
                break
            except OSError:
                # vpcd listens once pcscd has loaded the reader.
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        threading.Thread(target=self.talk, args=(self.connection,), daemon=True).start()

    def remove(self):
        if self.connection is not None:
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            self.connection.close()
            self.connection = None

    def talk(self, connection):
        try:
            while True:
                head = self.receive(connection, 2)
                if head is None:
                    return
                message = self.receive(connection, struct.unpack("!H", head)[0])
                if message is None:
                    return
                if message == GET_UID and self.answer is None:
                    connection.shutdown(socket.SHUT_RDWR)
                    return
                reply = self.reply(message)
                if reply is not None:
                    connection.sendall(struct.pack("!H", len(reply)) + reply)
        except OSError:
            return

    @staticmethod
    def receive(connection, size):
        data = b""
        while len(data) < size:
            chunk = connection.recv(size - len(data))
            if not chunk:
                return None
            data += chunk
        return data

    def reply(self, message):
        if len(message) == 1:
            return ATR if message[0] == CTRL_ATR else None
        if message == GET_UID:
            return self.answer
        return bytes.fromhex("6D00")


def free_port_pair():
    """A port that is free, and so is the next one (vpcd's second slot)."""
    while True:
        first = socket.socket()
        first.bind(("", 0))
        port = first.getsockname()[1]
        second = socket.socket()
        try:
            second.bind(("", port + 1))
            return port
        except OSError:
            continue
        finally:
            first.close()
            second.close()


class Stack:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        self.config = os.path.join(self.folder, "readers")
        os.makedirs(self.config, exist_ok=True)
        self.socket_path = os.path.join(self.folder, "pcscd.comm")
        self.card = Card(free_port_pair())
        self.daemon = None
        self.log = os.path.join(self.folder, "pcscd.log")
        self.removals = 0

    def plug(self):
        with open(os.path.join(self.config, "virtual"), "w") as conf:
            conf.write('FRIENDLYNAME "Virtual PCD"\n')
            conf.write("DEVICENAME   /dev/null:0x%04X\n" % self.card.port)
            conf.write("LIBPATH      /usr/lib/pcsc/drivers/serial/libifdvpcd.so\n")
            conf.write("CHANNELID    0x%04X\n" % self.card.port)

    def start(self):
        if self.daemon is not None:
            return
        if os.path.exists(self.socket_path):
            os.unlink(self.socket_path)
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(self.socket_path)
        os.chmod(self.socket_path, 0o600)
        listener.listen(16)
        fd = listener.fileno()
        pcscd = shutil.which("pcscd", path=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")
        log = open(self.log, "ab")
        # systemd's socket activation: the socket is fd 3, announced to the daemon's pid (the
        # shell's, which exec keeps).
        self.daemon = subprocess.Popen(
            ["sh", "-c",
             'exec 3<&"$1"; export LISTEN_FDS=1 LISTEN_PID=$$; '
             'exec "$0" --foreground --info --config "$2"',
             pcscd, str(fd), self.config],
            pass_fds=(fd,), stdout=log, stderr=log, stdin=subprocess.DEVNULL)
        listener.close()
        log.close()

    def stop(self):
        if self.daemon is None:
            return
        # The reader goes with the daemon, and the card with the reader.
        self.card.remove()
        self.thaw()
        self.daemon.terminate()
        try:
            self.daemon.wait(10)
        except subprocess.TimeoutExpired:
            self.daemon.kill()
            self.daemon.wait()
        self.daemon = None

    def freeze(self):
        if self.daemon is not None:
            os.kill(self.daemon.pid, signal.SIGSTOP)

    def thaw(self):
        if self.daemon is not None:
            os.kill(self.daemon.pid, signal.SIGCONT)

    def events(self, kind):
        try:
            with open(self.log, errors="replace") as log:
                return log.read().count(kind)
        except FileNotFoundError:
            return 0

    def wait_for(self, kind, seen, seconds=10):
        """Waits until pcscd has logged more events of `kind` than `seen`: a card swapped
        faster than pcscd polls its reader would look like one that stayed."""
        deadline = time.monotonic() + seconds
        while self.events(kind) <= seen:
            if time.monotonic() > deadline:
                raise OSError("pcscd did not log " + kind)
            time.sleep(0.05)

    def present(self, answer, attempts=3):
        """Holds the card to the reader until pcscd has seen it. Right after pcscd started,
        vpcd now and then takes a card's connection without ever reporting the card (about one
        start in a dozen): the card is then taken away and held to the reader again, as a
        person would."""
        self.remove()
        for attempt in range(attempts):
            inserted = self.events(INSERTED)
            self.card.present(answer)
            try:
                self.wait_for(INSERTED, inserted, seconds=6)
                break
            except OSError:
                if attempt == attempts - 1:
                    raise
                # Never seen, so never seen to go either.
                self.card.remove()
        self.removals = self.events(REMOVED)

    def remove(self):
        if self.card.connection is None:
            return
        self.card.remove()
        if self.daemon is not None:
            self.wait_for(REMOVED, self.removals)

    def run(self, line):
        words = line.split()
        if not words:
            return True
        command, arguments = words[0], words[1:]
        if command == "start":
            self.start()
        elif command == "stop":
            self.stop()
        elif command == "plug":
            self.plug()
        elif command == "present":
            self.present(bytes.fromhex(arguments[0]) + bytes.fromhex("9000"))
        elif command == "refuse":
            self.present(bytes.fromhex(arguments[0]))
        elif command == "vanish":
            self.present(None)
        elif command == "remove":
            self.remove()
        elif command == "freeze":
            self.freeze()
        elif command == "thaw":
            self.thaw()
        elif command == "quit":
            return False
        else:
            raise ValueError("unknown command " + command)
        return True


def main():
    stack = Stack(sys.argv[1])
    try:
        for line in sys.stdin:
            try:
                going = stack.run(line)
            except (ValueError, IndexError, OSError) as error:
                print("error", error, flush=True)
                continue
            print("ok", flush=True)
            if not going:
                break
    finally:
        stack.card.remove()
        stack.stop()


if __name__ == "__main__":
    main()
