#!/usr/bin/env python3
"""Fails when two sources of one library or test area define the same file-local name.

Sources compile in unity batches, so a name in one file's anonymous namespace (or a static one)
meets the same name from another file of its batch. Which files share a batch changes as files
are added, so every pair within a target must differ, not just today's batch-mates.
A reading of the source, not a parse: it may flag a name the compiler would accept; rename it.
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# One entry per unity target: the folders its sources come from.
TARGETS = {
    'engine': ['engine'],
    'app_logic': ['app/state', 'app/models', 'app/services', 'app/platform', 'app/data', 'app/games/levels'],
    'app_views': ['app/navigation', 'app/theme', 'app/desktop', 'app/screens', 'app/widgets', 'app/games/views'],
    'host_core': ['host'],
}


def strip(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(\\.|[^'\\\n])*'", "''", text)


def outer_text(text):
    """The text at brace depth zero, with each brace block replaced by a marker."""
    depth, out = 0, []
    for ch in text:
        if ch == '{':
            if depth == 0:
                out.append('{')
            depth += 1
        elif ch == '}':
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def block_bodies(text, opener):
    for match in re.finditer(opener, text):
        depth, j = 1, match.end()
        while j < len(text) and depth:
            depth += {'{': 1, '}': -1}.get(text[j], 0)
            j += 1
        yield text[match.end():j - 1]


NOT_NAMES = {'return', 'const', 'constexpr', 'static', 'inline', 'auto', 'void', 'int', 'bool',
             'operator', 'public', 'private', 'protected', 'Q_OBJECT', 'explicit', 'override'}


def local_names(path):
    """Maps each file-local name to what defines it (an alias's target, else the name)."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    found = {}
    for match in re.finditer(r'^\s*static\s+[^;(=]*?\b([A-Za-z_]\w*)\s*[(=\[{;]', outer_text(text), re.M):
        found[match.group(1)] = match.group(1)
    for body in block_bodies(text, r'\bnamespace\s*\{'):
        outer = outer_text(body)
        for match in re.finditer(r'\b(?:struct|class|enum class|enum|union)\s+([A-Za-z_]\w*)', outer):
            found[match.group(1)] = match.group(1)
        for match in re.finditer(r'\busing\s+([A-Za-z_]\w*)\s*=\s*([^;]+);', outer):
            found[match.group(1)] = 'alias ' + ' '.join(match.group(2).split())
        for statement in re.split(r'[;{]', outer):
            statement = re.sub(r'^\s*template\s*<[^>]*>\s*', '', statement).strip()
            if not statement or statement.startswith(
                    ('using ', 'namespace', '#', 'struct ', 'class ', 'enum ', 'union ', 'friend ', 'Q_')):
                continue
            match = re.match(r'^[\w:<>,\s*&\[\]]+?\b([A-Za-z_]\w*)\s*(\(|=|\[|$)', statement, re.S)
            if match and match.group(1) not in NOT_NAMES:
                found[match.group(1)] = match.group(1)
    return found


def sources(folders):
    for folder in folders:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(files):
                if name.endswith('.cpp'):
                    yield os.path.join(base, name)


def main():
    targets = dict(TARGETS)
    tests = os.path.join(ROOT, 'tests')
    for area in sorted(os.listdir(tests)):
        if os.path.isdir(os.path.join(tests, area)) and area not in ('tools', 'driver'):
            targets['tests/' + area] = ['tests/' + area]
    clashes = []
    for target, folders in targets.items():
        seen = collections.defaultdict(lambda: collections.defaultdict(list))
        for path in sources(folders):
            for name, meaning in local_names(path).items():
                seen[name][meaning].append(os.path.relpath(path, ROOT))
        for name, meanings in sorted(seen.items()):
            files = [f for group in meanings.values() for f in group]
            if len(meanings) > 1 or (len(files) > 1 and not next(iter(meanings)).startswith('alias ')):
                clashes.append(f'{target}: "{name}" in ' + ', '.join(files))
    if clashes:
        print('File-local names defined twice in one unity target; give each file its own name:')
        print('\n'.join(clashes))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
