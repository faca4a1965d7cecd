#!/usr/bin/env python3
"""Completes command lines in an interactive bash, as a person would:

    complete_in_bash.py COMPLETION_FILE (--tab LINE | --all LINE)...

Starts bash on a terminal of its own, sources COMPLETION_FILE, and for each
LINE types it and presses Tab (--tab) or inserts every completion at once
(--all, readline's M-*). It prints the words of the line bash then holds,
one per line, and an empty line after each LINE.
"""
import fcntl
import os
import pty
import select
import struct
import sys
import tempfile
import termios
import time

END = "@@@@"
TIMEOUT = 20  # seconds for bash to answer one line


def read_until(terminal, marker):
    output = b""
    deadline = time.monotonic() + TIMEOUT
    while marker not in output:
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit("bash did not answer; it wrote:\n" + output.decode(errors="replace"))
        ready, _, _ = select.select([terminal], [], [], left)
        if ready:
            output += os.read(terminal, 65536)
    return output


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2:
        sys.exit(__doc__)
    completion, requests = sys.argv[1], sys.argv[2:]
    # No one's readline settings, and no history kept.
    inputrc = tempfile.NamedTemporaryFile(prefix="inputrc-")
    pid, terminal = pty.fork()
    if pid == 0:
        os.environ.update(TERM="dumb", PS1="", PS2="", INPUTRC=inputrc.name)
        os.environ.pop("HISTFILE", None)
        os.execvp("bash", ["bash", "--norc", "--noprofile", "+o", "history", "-i"])
    # Wide enough that no line wraps.
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 4000, 0, 0))
    setup = (f"unset HISTFILE; bind 'set bell-style none'; bind 'set enable-bracketed-paste off'; "
             f"source '{completion}'; printf '%s%s\\n' @@ @@\n")
    os.write(terminal, setup.encode())
    read_until(terminal, b"\n" + END.encode())
    for key, line in zip(requests[0::2], requests[1::2]):
        keys = {"--tab": "\t", "--all": "\x1b*"}[key]
        # The completed line becomes printf's arguments, one word a line,
        # between markers that its echo does not hold.
        os.write(terminal, (line + keys).encode())
        time.sleep(0.05)
        os.write(terminal, b"\x01printf '@@%s\\n' \x05; printf '%s%s\\n' @@ @@\n")
        output = read_until(terminal, b"\n" + END.encode()).decode(errors="replace")
        for row in output.replace("\r", "").split("\n"):
            if row.startswith("@@") and row != END:
                print(row[2:])
        print()
    os.write(terminal, b"exit\n")
    os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
