"""Reads m17n input methods (.mim files) far enough to tell which of their rules a Kavolt keymap
can express: the maps of a single-state input method whose key sequences are printable ASCII and
whose actions only insert text.

An .mim file is a list of S-expressions: (input-method LANG NAME), (description ...),
(title ...), (variable ...), (command ...), (include (LANG NAME) SECTION), (macro ...),
(map (MAP-NAME (KEYS ACTION...) ...) ...) and (state (STATE-NAME [TITLE] (MAP-NAME ACTION...)
...) ...).
"""
from dataclasses import dataclass, field
from pathlib import Path


OPEN, CLOSE = object(), object()  # the parentheses, told apart from the strings "(" and ")"
ESCAPES = {"n": "\n", "t": "\t", "e": "\x1b"}  # after a backslash; any other stands for itself


class MimError(Exception):
    """A file that is not a well-formed input method: the file, where and why."""


@dataclass(frozen=True)
class Symbol:
    name: str


@dataclass(frozen=True)
class Char:
    """A character literal, ?x."""
    value: str


def tokens(text: str, path: Path):
    """The S-expression tokens of text: OPEN, CLOSE, str (a string literal), Char, int, Symbol."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif c == ";":
            while i < n and text[i] != "\n":
                i += 1
        elif c in "()":
            yield OPEN if c == "(" else CLOSE
            i += 1
        elif c == '"':
            i += 1
            out = []
            while True:
                if i >= n:
                    raise MimError(f"{path}: line {line}: a string is not closed")
                c = text[i]
                if c == '"':
                    i += 1
                    break
                if c == "\\" and i + 1 < n:
                    i += 1
                    c = ESCAPES.get(text[i], text[i])
                if c == "\n":
                    line += 1
                out.append(c)
                i += 1
            yield "".join(out)
        elif c == "?":
            if i + 1 >= n:
                raise MimError(f"{path}: line {line}: '?' ends the file")
            if text[i + 1] == "\\" and i + 2 < n:
                escaped = text[i + 2]
                yield Char(ESCAPES.get(escaped, escaped))
                i += 3
            else:
                yield Char(text[i + 1])
                i += 2
        else:
            start = i
            while i < n and not text[i].isspace() and text[i] not in '()"':
                if text[i] == "\\" and i + 1 < n:
                    i += 1
                i += 1
            word = text[start:i].replace("\\", "")
            try:
                yield int(word, 16) if word.lower().startswith("0x") else int(word)
            except ValueError:
                yield Symbol(word)


def parse(text: str, path: Path) -> list:
    """The top-level S-expressions of text, lists as Python lists."""
    stack: list[list] = [[]]
    for token in tokens(text, path):
        if token is OPEN:
            stack.append([])
        elif token is CLOSE:
            if len(stack) == 1:
                raise MimError(f"{path}: a ')' closes nothing")
            done = stack.pop()
            stack[-1].append(done)
        else:
            stack[-1].append(token)
    # libm17n reads a list left open as closed by the end of the file; so do we.
    while len(stack) > 1:
        done = stack.pop()
        stack[-1].append(done)
    return stack[0]


def show(expression) -> str:
    """expression written back in the file's own notation, for reports."""
    if isinstance(expression, list):
        return "(" + " ".join(show(e) for e in expression) + ")"
    if isinstance(expression, Symbol):
        return expression.name
    if isinstance(expression, Char):
        return "?" + expression.value
    if isinstance(expression, str):
        return '"' + expression.replace("\\", "\\\\").replace('"', '\\"') + '"'
    return str(expression)


@dataclass
class InputMethod:
    language: str  # m17n's language code: hi, ta, ...
    name: str  # inscript, tamil99, ...
    path: Path
    title: str = ""
    # map name -> its rules, (keys, actions), in file order
    maps: dict[str, list[tuple[object, list]]] = field(default_factory=dict)
    # state name -> its branches, (map name or None, actions), in file order
    states: dict[str, list[tuple[object, list]]] = field(default_factory=dict)
    macros: set[str] = field(default_factory=set)


def read_input_method(path: Path, folder: Path | None = None) -> InputMethod:
    """The input method in path; an (include (LANG NAME) SECTION) is read from folder."""
    expressions = parse(path.read_text(encoding="utf-8"), path)
    head = next((e for e in expressions if isinstance(e, list) and e
                 and e[0] == Symbol("input-method")), None)
    if head is None or len(head) < 3:
        raise MimError(f"{path}: no (input-method LANG NAME)")
    im = InputMethod(head[1].name, head[2].name, path)
    for expression in expressions:
        if (not isinstance(expression, list) or not expression
                or not isinstance(expression[0], Symbol)):
            continue
        kind = expression[0].name
        if kind == "title" and len(expression) > 1 and isinstance(expression[1], str):
            im.title = expression[1]
        elif kind == "map":
            for entry in expression[1:]:
                im.maps[entry[0].name] = [(rule[0], rule[1:]) for rule in entry[1:]]
        elif kind == "state":
            for entry in expression[1:]:
                branches = [b for b in entry[1:] if isinstance(b, list)]
                im.states[entry[0].name] = [
                    (None if b[0] == Symbol("nil") else b[0].name
                     if isinstance(b[0], Symbol) else b[0], b[1:]) for b in branches]
        elif kind == "macro":
            for entry in expression[1:]:
                im.macros.add(entry[0].name)
        elif kind == "include":
            included = include(expression, folder or path.parent, path)
            section = expression[2].name if len(expression) > 2 else ""
            if section == "map":
                im.maps.update(included.maps)
            elif section == "state":
                im.states.update(included.states)
            elif section == "macro":
                im.macros |= included.macros
    return im


def include(expression, folder: Path, path: Path) -> InputMethod:
    tag = expression[1] if len(expression) > 1 else None
    if not isinstance(tag, list) or len(tag) < 2:
        raise MimError(f"{path}: {show(expression)}: not (include (LANG NAME) SECTION)")
    language, name = tag[0].name, tag[1].name
    source = folder / f"{language}-{name}.mim"
    if not source.exists():
        raise MimError(f"{path}: {show(expression)}: {source} does not exist")
    return read_input_method(source, folder)
