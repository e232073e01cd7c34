"""The mutation run of scripts/mutate: one-token changes to the product's code,
each built and tested as the quick loop builds and tests, and the list of those
that no test notices.

A mutant is one token of a source of game/, sprite/, font/ or common/ changed
for another: a comparison made strict or loose, or turned round; == for != and
back; && for || and back; a binary + for -, += for -=, ++ for --, << for >>,
& for |; an integer constant 0 for 1, 1 for 0 or 2, any other n for n + 1 and
n - 1; true for false and back; a ! taken away. Comments, strings, characters
and preprocessor lines are left alone, and an operator counts only with
spaces on both sides (clang-format writes every binary operator so), which
keeps templates, pointers and references out.

Each worker has a copy of the tree and a Debug build of its own under the
work folder; the tree itself is only read. A mutant is written into the
worker's copy, built, tested with the quick loop's labels (stopping at the
first failure), and the copy's file put back. The copies are brought up to
date with the tree at the start of each run, file by file, so that a second
run rebuilds only what changed.

Outcomes: killed (a test failed), timed out (counted as killed), no build
(the compiler refused it, also killed), equivalent (listed in
tests/equivalent-mutants with the reason it cannot change behaviour; not
run), survived (built, every test passed: a fault no test sees).
"""

import argparse
import os
import hashlib
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

PRODUCT_FOLDERS = ("game", "sprite", "font", "common")
SOURCE_ENDINGS = (".cpp", ".h", ".c")
EQUIVALENTS = "tests/equivalent-mutants"

# Operators longest first, so that a token is read whole ("<<=" before "<<"
# before "<").
OPERATORS = sorted(
    """<<= >>= ... -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= ::
    < > + - * / % & | ^ ! ~ = ? : ; , . ( ) [ ] { }""".split(),
    key=len,
    reverse=True,
)

# What each binary operator may become.
BINARY_REPLACEMENTS = {
    "<": ["<=", ">"],
    "<=": ["<", ">="],
    ">": [">=", "<"],
    ">=": [">", "<="],
    "==": ["!="],
    "!=": ["=="],
    "&&": ["||"],
    "||": ["&&"],
    "+": ["-"],
    "-": ["+"],
    "+=": ["-="],
    "-=": ["+="],
    "<<": [">>"],
    ">>": ["<<"],
    "&": ["|"],
    "|": ["&"],
}

TOKEN = re.compile(
    r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|[uUL])?R"(?P<delimiter>[^(\s]*)\(.*?\)(?P=delimiter)"
      |(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"
      |(?:u8|[uUL])?'(?:\\.|[^'\\\n])*')
  | (?P<number>(?:0[xX][0-9a-fA-F']+|0[bB][01']+|\d[\d']*)(?:\.[\d']*)?(?:[eEpP][+-]?\d+)?[a-zA-Z]*
      |\.\d[\d']*(?:[eE][+-]?\d+)?[a-zA-Z]*)
  | (?P<word>[A-Za-z_]\w*)
  | (?P<operator>"""
    + "|".join(re.escape(o) for o in OPERATORS)
    + r""")
  | (?P<other>.)
    """,
    re.VERBOSE | re.DOTALL,
)

INTEGER = re.compile(r"^(0[xX][0-9a-fA-F]+|[1-9][0-9]*|0)([uUlL]*)$")


class Mutant:
    """One token of one file changed: its place, what it was and what it becomes."""

    def __init__(self, path, line, column, start, end, before, after, text, occurrence, alike, alikes):
        self.path = path
        self.line = line  # 1-based
        self.column = column  # 0-based
        self.start = start  # offsets in the file's text
        self.end = end
        self.before = before
        self.after = after
        self.text = text  # the line, stripped
        self.occurrence = occurrence  # 1-based: which such token of the line
        self.alike = alike  # 1-based: which of the file's lines that read so
        self.alikes = alikes

    def key(self):
        """The mutant named without its line number, as the equivalents' file names it."""
        alike = f" (line {self.alike} of {self.alikes} alike)" if self.alikes > 1 else ""
        return f"{self.path}  '{self.before}' -> '{self.after}' #{self.occurrence}{alike}: {self.text}"

    def where(self):
        alike = f" (line {self.alike} of {self.alikes} alike)" if self.alikes > 1 else ""
        return f"{self.path}:{self.line}  '{self.before}' -> '{self.after}' #{self.occurrence}{alike}: {self.text}"


def replacements_of_integer(token):
    match = INTEGER.match(token)
    if not match:
        return []
    digits, suffix = match.groups()
    hexadecimal = digits[:2].lower() == "0x"
    value = int(digits, 16 if hexadecimal else 10)
    if value == 0:
        values = [1]
    elif value == 1:
        values = [0, 2]
    else:
        values = [value + 1, value - 1]

    def written(v):
        return (f"0x{v:0{len(digits) - 2}X}" if digits[2:].isupper() else f"0x{v:0{len(digits) - 2}x}") if hexadecimal else str(v)

    return [written(v) + suffix for v in values]


def tokens(source):
    """The file's tokens that a mutant may change: (kind, start, end, text, spaced)."""
    found = []
    position = 0
    at_line_start = True
    length = len(source)
    while position < length:
        # A preprocessor line, with its continuations, is left whole.
        if at_line_start:
            stripped = position
            while stripped < length and source[stripped] in " \t":
                stripped += 1
            if stripped < length and source[stripped] == "#":
                end = stripped
                while end < length:
                    newline = source.find("\n", end)
                    if newline == -1:
                        end = length
                        break
                    if source[newline - 1] == "\\":
                        end = newline + 1
                        continue
                    end = newline
                    break
                position = end
                continue
        match = TOKEN.match(source, position)
        kind = match.lastgroup if match.lastgroup != "delimiter" else "string"
        text = match.group(0)
        start, end = match.span()
        if kind == "space":
            if "\n" in text:
                at_line_start = True
        else:
            at_line_start = False
            if kind in ("number", "word", "operator"):
                spaced = start > 0 and source[start - 1] in " \t\n" and end < length and source[end] in " \t\n"
                found.append((kind, start, end, text, spaced))
        position = end
    return found


def mutants_of_file(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        source = f.read()
    line_starts = [0]
    for index, character in enumerate(source):
        if character == "\n":
            line_starts.append(index + 1)
    lines = source.split("\n")
    stripped_lines = [line.strip() for line in lines]
    alike_count = {}
    alike_index = []
    for text in stripped_lines:
        alike_count[text] = alike_count.get(text, 0) + 1
        alike_index.append(alike_count[text])

    def line_of(offset):
        low, high = 0, len(line_starts) - 1
        while low < high:
            middle = (low + high + 1) // 2
            if line_starts[middle] <= offset:
                low = middle
            else:
                high = middle - 1
        return low

    found = []
    seen_on_line = {}
    for kind, start, end, text, spaced in tokens(source):
        line = line_of(start)
        counted = seen_on_line.setdefault((line, text), 0) + 1
        seen_on_line[(line, text)] = counted
        if kind == "operator":
            if text in BINARY_REPLACEMENTS and spaced:
                afters = BINARY_REPLACEMENTS[text]
            elif text == "++":
                afters = ["--"]
            elif text == "--":
                afters = ["++"]
            elif text == "!" and not spaced and source[end : end + 1] != "=":
                afters = [""]
            else:
                afters = []
        elif kind == "word":
            afters = {"true": ["false"], "false": ["true"]}.get(text, [])
        else:
            afters = replacements_of_integer(text)
        for after in afters:
            stripped = stripped_lines[line]
            found.append(
                Mutant(
                    path,
                    line + 1,
                    start - line_starts[line],
                    start,
                    end,
                    text,
                    after,
                    stripped,
                    counted,
                    alike_index[line],
                    alike_count[stripped],
                )
            )
    return found


def product_sources(root):
    """The product's sources as they are now, whatever was added since the list of equivalents was written."""
    paths = []
    for folder in PRODUCT_FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(SOURCE_ENDINGS):
                    paths.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(paths)


KEY = re.compile(r"^(?P<path>\S+?)(?::\d+)?\s+'(?P<before>[^']*)' -> '(?P<after>[^']*)' #(?P<rest>.*)$")


def normal_key(line):
    """A mutant's line as the output or the equivalents' file writes it, its line number left out."""
    match = KEY.match(line.strip())
    if not match:
        return None
    return f"{match['path']}  '{match['before']}' -> '{match['after']}' #{match['rest']}"


def read_equivalents(path):
    """The equivalents' file: each mutant's line, then its reason on indented lines."""
    equivalents = {}
    problems = []
    if not os.path.exists(path):
        return equivalents, problems
    current = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                current = None
                continue
            if line[0] in " \t":
                if current is None:
                    problems.append(f"{path}:{number}: a reason with no mutant above it")
                else:
                    equivalents[current].append(line.strip())
                continue
            key = normal_key(line)
            if key is None:
                problems.append(f"{path}:{number}: not a mutant as scripts/mutate prints one: {line}")
                current = None
                continue
            current = key
            equivalents[key] = []
    for key, reason in equivalents.items():
        if not reason:
            problems.append(f"{path}: no reason given for {key}")
    return equivalents, problems


def sync_copy(root, copy):
    """Brings the worker's copy up to date with the tree: each file whose bytes
    differ is written (with a new time, so that make sees it), files gone from
    the tree are removed; build/ and .git stay out."""
    listed = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=root,
        check=True,
        capture_output=True,
    ).stdout.decode()
    files = sorted(set(p for p in listed.split("\0") if p and os.path.isfile(os.path.join(root, p))))
    wanted = set(files)
    for path in files:
        source = os.path.join(root, path)
        target = os.path.join(copy, path)
        with open(source, "rb") as f:
            data = f.read()
        try:
            with open(target, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(data)
            shutil.copymode(source, target)
    for directory, _, names in os.walk(copy):
        for name in names:
            path = os.path.relpath(os.path.join(directory, name), copy)
            if path not in wanted:
                os.remove(os.path.join(directory, name))


class Worker:
    """A copy of the tree and its Debug build, where one mutant at a time is built and tested."""

    def __init__(self, root, folder, number, build_jobs, timeout, labels):
        self.root = root
        self.labels = labels
        self.copy = os.path.join(folder, f"worker-{number}", "tree")
        self.build = os.path.join(folder, f"worker-{number}", "build")
        # The tests' temporary files: a test that a mutant crashes, or that
        # ctest stops at the first failure, leaves its own behind, so each
        # run of the tests has this folder as TMPDIR and empties it after.
        self.temporary = os.path.join(folder, f"worker-{number}", "tmp")
        self.build_jobs = build_jobs
        self.timeout = timeout
        self.process = None
        self.stopping = False

    def run(self, command, cwd, timeout, env=None):
        """Runs COMMAND in a process group of its own, which is ended by its id on a timeout or a stop."""
        self.process = subprocess.Popen(
            command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True, env=env
        )
        try:
            output, _ = self.process.communicate(timeout=timeout)
            return self.process.returncode, output.decode(errors="replace")
        except subprocess.TimeoutExpired:
            self.end_process()
            return None, ""
        finally:
            self.process = None

    def end_process(self):
        process = self.process
        if process is None:
            return
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()

    def prepare(self):
        os.makedirs(self.copy, exist_ok=True)
        sync_copy(self.root, self.copy)
        status, output = self.run(
            ["cmake", "-S", self.copy, "-B", self.build, "-DCMAKE_BUILD_TYPE=Debug"], self.root, 600
        )
        if status != 0:
            raise RuntimeError(f"configuring {self.build} failed:\n{output}")
        status, output = self.run_build(600)
        if status != 0:
            raise RuntimeError(f"building {self.build} failed:\n{output}")

    def run_build(self, timeout):
        return self.run(["cmake", "--build", self.build, f"-j{self.build_jobs}"], self.root, timeout)

    def run_tests(self, timeout):
        os.makedirs(self.temporary, exist_ok=True)
        try:
            return self.run(
                ["ctest", "-L", self.labels, "--stop-on-failure", f"-j{self.build_jobs}", "--output-on-failure"],
                self.build,
                timeout,
                env=dict(os.environ, TMPDIR=self.temporary),
            )
        finally:
            shutil.rmtree(self.temporary, ignore_errors=True)

    def test_unchanged(self):
        started = time.monotonic()
        status, output = self.run_tests(600)
        if status != 0:
            raise RuntimeError(f"the quick loop's tests fail in {self.build} with no change made:\n{output}")
        return time.monotonic() - started

    def try_mutant(self, mutant):
        path = os.path.join(self.copy, mutant.path)
        with open(path, encoding="utf-8") as f:
            original = f.read()
        changed = original[: mutant.start] + mutant.after + original[mutant.end :]
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(changed)
            # A change to a header rebuilds much of the tree: only a build
            # of a quarter of an hour counts as hung.
            status, _ = self.run_build(900)
            if status is None:
                return "timed out"
            if status != 0:
                return "no build"
            status, output = self.run_tests(self.timeout)
            if status is None:
                return "timed out"
            if status != 0:
                failed = re.findall(r"^\s*\d+ - (\S+) \(", output, re.MULTILINE)
                return "killed" if not failed else "killed by " + failed[0]
            return "survived"
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)


def main():
    parser = argparse.ArgumentParser(
        prog="scripts/mutate",
        description="One-token changes to the product's code, each built and tested as the quick loop does; "
        "lists those that no test notices.",
    )
    parser.add_argument("--root", required=True, help=argparse.SUPPRESS)
    parser.add_argument("--count", type=int, default=300, help="how many mutants to sample (300)")
    parser.add_argument("--all", action="store_true", help="every mutant, not a sample")
    parser.add_argument("--seed", type=int, default=1, help="the sample's seed (1): the same seed, the same sample")
    parser.add_argument("--jobs", type=int, default=0, help="mutants tried at once, each its own build (a third of the cores)")
    parser.add_argument("--folder", default="", help="the work folder (build/mutate)")
    parser.add_argument("--list", action="store_true", help="print the sampled mutants and run none")
    parser.add_argument("--labels", required=True, help=argparse.SUPPRESS)
    parser.add_argument("--cores", type=int, default=os.cpu_count() or 1, help=argparse.SUPPRESS)
    parser.add_argument("paths", nargs="*", help="only the mutants of these sources (game/Rules.cpp, sprite/, ...)")
    options = parser.parse_args()
    # Output read by a pipe that closes early (| head) ends the run quietly.
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)

    root = options.root
    folder = os.path.realpath(options.folder or os.path.join(root, "build", "mutate"))
    sources = product_sources(root)
    if options.paths:
        chosen = [os.path.normpath(p).rstrip("/") for p in options.paths]
        sources = [s for s in sources if any(s == c or s.startswith(c + "/") for c in chosen)]
        if not sources:
            print(f"tovo: no product source matches {' '.join(options.paths)}", file=sys.stderr)
            return 2
    every = []
    for path in sources:
        every.extend(mutants_of_file(root, path))

    equivalents, problems = read_equivalents(os.path.join(root, EQUIVALENTS))
    if problems:
        for problem in problems:
            print(f"tovo: {problem}", file=sys.stderr)
        return 1
    every_key = {m.key() for m in every}
    stale = [key for key in equivalents if key not in every_key and (not options.paths or key.split()[0] in sources)]

    if options.all or options.count >= len(every):
        sample = list(every)
    else:
        # The mutants in the order of a hash of the seed and their names, so
        # that code added or changed elsewhere leaves the rest of a seed's
        # sample as it was.
        def rank(mutant):
            return hashlib.sha256(f"{options.seed} {mutant.key()}".encode()).digest()

        sample = sorted(every, key=rank)[: options.count]
        sample.sort(key=lambda m: (m.path, m.start, m.after))
    described = "every mutant" if len(sample) == len(every) else f"{len(sample)} of {len(every)} mutants, seed {options.seed}"
    print(f"mutate: {described}, from {len(sources)} sources")
    if options.list:
        for mutant in sample:
            print(mutant.where())
        return 0

    to_run = [m for m in sample if m.key() not in equivalents]
    listed = len(sample) - len(to_run)
    workers_wanted = options.jobs or max(1, options.cores // 3)
    workers_wanted = max(1, min(workers_wanted, len(to_run) or 1))
    build_jobs = 2

    print(f"mutate: {workers_wanted} builds at once in {folder}; {listed} of the sample listed as equivalent")
    started = time.monotonic()
    workers = [Worker(root, folder, n, build_jobs, 0, options.labels) for n in range(workers_wanted)]
    stop = threading.Event()
    errors = []

    def prepare(worker):
        try:
            worker.prepare()
        except Exception as error:  # noqa: BLE001 - reported below, the run stops
            errors.append(str(error))

    def on_signal(number, frame):
        stop.set()
        for worker in workers:
            worker.end_process()

    signal.signal(signal.SIGINT, on_signal)
    signal.signal(signal.SIGTERM, on_signal)

    threads = [threading.Thread(target=prepare, args=(w,)) for w in workers]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if errors or stop.is_set():
        for error in errors:
            print(f"tovo: {error}", file=sys.stderr)
        return 1
    baseline = workers[0].test_unchanged()
    # A mutant whose tests take this long has hung.
    limit = max(60.0, 10 * baseline)
    for worker in workers:
        worker.timeout = limit
    print(f"mutate: builds ready in {time.monotonic() - started:.0f} s; the tests take {baseline:.1f} s unchanged")

    results = {}
    queue = list(enumerate(to_run))
    lock = threading.Lock()
    done = [0]

    def work(worker):
        while not stop.is_set():
            with lock:
                if not queue:
                    return
                index, mutant = queue.pop(0)
            try:
                outcome = worker.try_mutant(mutant)
            except Exception as error:  # noqa: BLE001 - a worker's failure stops the run
                errors.append(f"{mutant.where()}: {error}")
                stop.set()
                return
            if stop.is_set():
                return
            with lock:
                results[index] = outcome
                done[0] += 1
                if outcome == "survived":
                    print(f"survived  {mutant.where()}", flush=True)
                elif done[0] % 25 == 0:
                    print(f"mutate: {done[0]} of {len(to_run)} tried", flush=True)

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if errors:
        for error in errors:
            print(f"tovo: {error}", file=sys.stderr)
        return 1
    if stop.is_set():
        print("mutate: stopped; the tree was never changed", file=sys.stderr)
        return 130

    counts = {}
    for outcome in results.values():
        kind = "killed" if outcome.startswith("killed") else outcome
        counts[kind] = counts.get(kind, 0) + 1
    survivors = [to_run[i] for i in sorted(results) if results[i] == "survived"]
    elapsed = time.monotonic() - started
    print(
        f"mutate: {len(sample)} mutants in {elapsed:.0f} s: {counts.get('killed', 0)} killed by a test, "
        f"{counts.get('timed out', 0)} timed out, {counts.get('no build', 0)} not built, "
        f"{listed} listed as equivalent, {len(survivors)} survived"
    )
    for key in stale:
        print(f"stale     {key}  (in {EQUIVALENTS}, no longer a mutant of the code)")
    if survivors:
        print("Survivors, which no test of the quick loop notices:")
        for mutant in survivors:
            print(f"  {mutant.where()}")
        return 1
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
