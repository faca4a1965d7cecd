/*
 * Frames a problem's printable text with the program's name and a line end.
 */
#include "cli/message_line.h"

std::string MessageLine(std::string_view problem)
{
    return "pelmaro-cli: " + PrintableText(problem) + "\n";
}
