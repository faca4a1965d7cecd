#!/usr/bin/env python3
"""Writes a ZIP archive that is the same bytes every time it is made.

    make-zip.py ARCHIVE EPOCH NAME=FILE...

The members come in the order given, each dated EPOCH (seconds since 1970,
UTC; a ZIP date cannot be before 1980) and stored as a plain file of mode
0644, whatever the file's own date and mode.
"""
import sys
import time
import zipfile

ZIP_EPOCH = (1980, 1, 1, 0, 0, 0)


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: make-zip.py ARCHIVE EPOCH NAME=FILE...")
    archive, epoch, members = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    date = max(time.gmtime(epoch)[:6], ZIP_EPOCH)
    with zipfile.ZipFile(archive, "w") as output:
        for member in members:
            name, _, path = member.partition("=")
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 3  # Unix, so that the mode below is read
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                output.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    main()
