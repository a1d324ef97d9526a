#!/usr/bin/env python3
"""The workbench on a pty of its own, its master closed after a change: a
terminal window closed, an SSH session dropped. Usage: pty_hangup.py QN3300.

Reads past the title screen, changes channel 01's receive frequency to
158.4, closes the master and prints how the program ended ("signal N" or
"status N"). The environment (HOME, XDG_*) is the caller's."""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

F4, F6 = b"\x1bOS", b"\x1b[17~"


def main():
    program = sys.argv[1]
    pid, master = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.execv(program, [program, "--simulate"])
    os.set_blocking(master, False)
    seen = bytearray()

    def wait_for(text, what):
        deadline = time.monotonic() + 15
        while text not in seen:
            left = deadline - time.monotonic()
            if left <= 0:
                sys.exit("timed out waiting for %s" % what)
            if select.select([master], [], [], left)[0]:
                try:
                    seen.extend(os.read(master, 65536))
                except BlockingIOError:
                    pass
        del seen[:]

    def press(keys, text, what):
        os.write(master, keys)
        wait_for(text, what)

    wait_for(b"Continue", "the title screen")
    press(b"\r", b"MAIN", "the main menu")
    press(F4, b"CHANGE", "the Change menu")
    press(F6, b"PER-CHANNEL", "the per-channel screen")
    press(b"\r", b"FREQ", "the frequency prompt")
    for key in b"158.4":
        os.write(master, bytes([key]))
        time.sleep(0.05)
    press(b"\r", b"158.40000", "the new frequency")
    os.close(master)
    _, status = os.waitpid(pid, 0)
    if os.WIFSIGNALED(status):
        print("signal %d" % os.WTERMSIG(status))
    else:
        print("status %d" % os.WEXITSTATUS(status))


if __name__ == "__main__":
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    main()
