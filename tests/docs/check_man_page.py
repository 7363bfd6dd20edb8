#!/usr/bin/env python3
"""check_man_page.py PAGE PROGRAM

Checks a program's manual page against the program itself:
  - every option the program names in its usage (what --help and -h print, on either
    stream) appears in the page;
  - the page renders with `man --warnings -l` at 80 columns without a warning.
Prints one line per fault; exits 0 when there is none, 1 otherwise, 2 on bad arguments.
"""
import os
import re
import subprocess
import sys

# An option is a word that starts with one or two hyphens and a letter, and is not the
# tail of a hyphenated word ("-i", "-cc", "--key-file", not "non-number").
OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")
USAGE_ARGUMENTS = (["--help"], ["-h"])
ROFF_FONT = re.compile(r"\\f(\[[A-Za-z]*\]|[BIRP])")


def usage_text(program):
    text = ""
    for arguments in USAGE_ARGUMENTS:
        try:
            run = subprocess.run([program] + arguments, capture_output=True, text=True,
                                 timeout=20, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            continue
        output = run.stdout + run.stderr
        if run.returncode != 0:
            # A program that refuses the argument names it in its complaint ("unknown
            # option: -h"): that is no option of its own.
            output = re.sub(r"(?<![\w-])" + re.escape(arguments[0]) + r"(?![\w-])", "", output)
        text += output
    return text


def page_text(page):
    with open(page, encoding="utf-8") as source:
        text = source.read()
    text = ROFF_FONT.sub("", text)
    return text.replace("\\-", "-").replace("\\e", "\\").replace("\\~", " ")


def missing_options(program, page):
    text = page_text(page)
    options = sorted(set(OPTION.findall(usage_text(program))))
    if not options:
        return ["%s printed no option in its usage" % program]
    faults = []
    for option in options:
        if not re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", text):
            faults.append("%s: option %s of %s is not in the page" % (page, option, program))
    return faults


def render_warnings(page):
    environment = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    run = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                         env=environment, stdin=subprocess.DEVNULL)
    faults = ["%s: %s" % (page, line) for line in run.stderr.splitlines() if line.strip()]
    if run.returncode != 0:
        faults.append("%s: man exited with %d" % (page, run.returncode))
    return faults


def main(arguments):
    if len(arguments) != 2 or not os.path.isfile(arguments[0]) \
            or not os.access(arguments[1], os.X_OK):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    page, program = arguments
    faults = missing_options(program, page) + render_warnings(page)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
