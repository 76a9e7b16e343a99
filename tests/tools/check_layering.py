#!/usr/bin/env python3
"""The house depends one way: no circle among the product folders, nor among
modules (a header with its .cpp of the same name; a lone .cpp is a module too).
Also: every extern global of a header is defined in that header's own .cpp, and
every quoted include of a product file names a file that exists.

Usage: python3 check_layering.py <source root>
Exit 0 with a one-line summary when all holds, 1 with the findings otherwise,
2 when the root holds no product folder.
"""
import os
import re
import sys
from collections import defaultdict, deque

FOLDERS = ("base", "app", "shell", "pages", "discovery", "engine", "uninstall")
SOURCE_EXTENSIONS = (".h", ".cpp")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
EXTERN = re.compile(r'^\s*extern\b(?!\s*"C")')


def strip_comments(text):
    """Blanks out // and /* */ comments, keeping line numbers and string literals."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def module_of(path):
    return os.path.splitext(path)[0]


def folder_of(path):
    return path.split("/", 1)[0]


def read_tree(root):
    """{relative path: comment-free lines} of every product .h/.cpp."""
    files = {}
    for folder in FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_EXTENSIONS):
                    full = os.path.join(dirpath, name)
                    rel = os.path.relpath(full, root).replace(os.sep, "/")
                    with open(full, encoding="utf-8", errors="replace") as f:
                        files[rel] = strip_comments(f.read()).split("\n")
    return files


def tarjan(graph):
    """Strongly connected components with more than one node, each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    sys.setrecursionlimit(max(10000, sys.getrecursionlimit()))

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(found)


def shortest_path(graph, start, goal, inside):
    previous, queue = {start: None}, deque([start])
    while queue:
        v = queue.popleft()
        if v == goal:
            path = []
            while v is not None:
                path.append(v)
                v = previous[v]
            return path[::-1]
        for w in sorted(graph[v]):
            if w in inside and w not in previous:
                previous[w] = v
                queue.append(w)
    return None


def cycles_through(graph, component):
    """Short cycles of the component that together use each of its edges."""
    inside, covered, cycles = set(component), set(), []
    for u in component:
        for v in sorted(graph[u] & inside):
            if (u, v) not in covered:
                cycle = [u] + shortest_path(graph, v, u, inside)
                covered.update(zip(cycle, cycle[1:]))
                cycles.append(cycle)
    return cycles


def report_circles(kind, graph, edges, out):
    components = tarjan(graph)
    for component in components:
        inside = set(component)
        out.append(f"{kind} circle among {', '.join(component)}:")
        for cycle in cycles_through(graph, component):
            out.append(f"  {kind} cycle: {' -> '.join(cycle)}")
        out.append("  the includes that make its edges (each cycle needs one edge cut):")
        for u in component:
            for v in sorted(graph[u] & inside):
                out.append(f"    {u} -> {v}")
                for where, target in edges[(u, v)]:
                    out.append(f"      {where} -> {target}")
    return len(components)


def extern_name(line):
    """The variable an extern declaration line declares, or None for a function.
    One declaration to a line, as the house writes them."""
    text = EXTERN.sub("", line, count=1)
    if "(" in text:
        return None
    words = re.findall(r"[A-Za-z_]\w*", re.sub(r"\[[^\]]*\]", " ", text))
    return words[-1] if words else None


def definition_pattern(name):
    return re.compile(rf"^(?!extern\b)(?!#)\S.*?(?<![\w.>]){re.escape(name)}\s*[=\{{\[;]")


def find_definitions(files, name, only=None):
    pattern = definition_pattern(name)
    for path in sorted(files) if only is None else [only]:
        for number, line in enumerate(files.get(path, ()), 1):
            if pattern.search(line):
                yield f"{path}:{number}"


def main(argv):
    if len(argv) != 2:
        print("usage: python3 check_layering.py <source root>", file=sys.stderr)
        return 2
    root = argv[1]
    files = read_tree(root)
    folders = [f for f in FOLDERS if os.path.isdir(os.path.join(root, f))]
    if not folders:
        print(f"layering: no product folder ({' '.join(FOLDERS)}) under {root}", file=sys.stderr)
        return 2
    folder_graph = {f: set() for f in folders}
    module_graph = {module_of(p): set() for p in files}
    folder_edges, module_edges = defaultdict(list), defaultdict(list)
    missing, globals_ok, misplaced = [], 0, []

    for path, lines in sorted(files.items()):
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = os.path.normpath(match.group(1)).replace(os.sep, "/")
            where = f"{path}:{number}"
            if target not in files:
                beside = os.path.normpath(os.path.join(os.path.dirname(path), target))
                if beside.replace(os.sep, "/") in files:
                    target = beside.replace(os.sep, "/")
                elif folder_of(target) in FOLDERS:
                    name = os.path.basename(target)
                    likely = [p for p in sorted(files) if os.path.basename(p) == name]
                    hint = f" (did you mean {', '.join(likely)}?)" if likely else ""
                    missing.append(f"missing header: {where} includes \"{match.group(1)}\", "
                                   f"which does not exist{hint}")
                    continue
                else:
                    continue  # not a product file
            a, b = folder_of(path), folder_of(target)
            if a != b:
                folder_graph[a].add(b)
                folder_edges[(a, b)].append((where, target))
            x, y = module_of(path), module_of(target)
            if x != y:
                module_graph[x].add(y)
                module_edges[(x, y)].append((where, target))

    for header, lines in sorted(files.items()):
        if not header.endswith(".h"):
            continue
        own = module_of(header) + ".cpp"
        for number, line in enumerate(lines, 1):
            if not EXTERN.match(line):
                continue
            name = extern_name(line)
            if not name:
                continue
            if own in files and next(find_definitions(files, name, own), None):
                globals_ok += 1
                continue
            elsewhere = [w for w in find_definitions(files, name) if not w.startswith(own + ":")]
            reason = f"{own} does not define it" if own in files else f"{own} does not exist"
            found = (f"; defined in {', '.join(elsewhere)} instead" if elsewhere
                     else "; defined nowhere in the product folders")
            misplaced.append(f"misplaced global: {name}, extern in {header}:{number}, "
                             f"must be defined in {own}, but {reason}{found}")

    out = []
    folder_circles = report_circles("folder", folder_graph, folder_edges, out)
    module_circles = report_circles("module", module_graph, module_edges, out)
    out += misplaced + missing
    if out:
        print("\n".join(out))
        print(f"layering: FAILED: {folder_circles} folder circle(s), {module_circles} module "
              f"circle(s), {len(misplaced)} misplaced global(s), {len(missing)} missing "
              f"header(s)")
        return 1
    print(f"layering: {len(folders)} folders, {len(module_graph)} modules, no circle; "
          f"{globals_ok} globals defined beside their headers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
