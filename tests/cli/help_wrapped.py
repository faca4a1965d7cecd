"""Reads a --help text on standard input and names each description line
broken before the help's width: a line whose continuation's first word
would have fitted on it, as when a description holds a line end of its own."""
import sys

WIDTH = 80      # the help's line width, in bytes
COLUMN = 30     # where the descriptions begin

lines = sys.stdin.read().split('\n')
short = []
for line, following in zip(lines, lines[1:]):
    describes = len(line) > COLUMN and line[COLUMN - 2:COLUMN] == '  ' and line[COLUMN] != ' '
    continues = following.startswith(' ' * COLUMN) and following[COLUMN:COLUMN + 1] not in ('', ' ')
    if describes and continues:
        word = following[COLUMN:].split(' ')[0]
        if len(line.encode()) + 1 + len(word.encode()) <= WIDTH:
            short.append(f'{line.strip()} / {word}')
print('\n'.join(short))
sys.exit(1 if short else 0)
