#!/usr/bin/env python3
"""The translation catalogues of po/ against the sources.

  catalogues.py check           what CI checks; names every text that fails
  catalogues.py fill-russian F  gives each untranslated singular text of F its msgid

The check: the template the sources make now (scripts/update-po.sh --pot) equals
po/tarnix.pot; msgfmt --check passes every catalogue without a word; every catalogue holds
every text of the sources, translated, not fuzzy, all its plural forms written, the same
placeholders (%1..%9) as the Russian, and no text the sources lost; po/ru.po's singular
texts are their msgid; no Russian string of the converted sources is left unmarked."""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
# Shown as written in every language on purpose: the window's language menu names itself in
# both languages and each language in its own, so that anyone finds their own.
AS_WRITTEN = ('Язык / Language', 'Русский')
HOW_TO_ADD = """How to add a text: write it in Russian as Text("...") in the layer's *Texts.h (or where
it is used), PluralText("...", "...") when a number stands before a noun, with %1..%9 for
the values (Format(text, value...)); run bash scripts/update-po.sh; translate the new
entries of po/en.po (po/ru.po takes the Russian as it is; a plural entry there needs its
three Russian forms)."""
CYRILLIC = re.compile('[\u0400-\u04ff]')
PLACEHOLDER = re.compile(r'%([1-9])')
CR_WARNING = "should not contain the '\\r' escape sequence"


def unquote(literal):
    body = literal[1:-1]
    escapes = {'n': '\n', 'r': '\r', 't': '\t', '"': '"', '\\': '\\', 'a': '\a', 'b': '\b',
               'f': '\f', 'v': '\v'}
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c == '\\' and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


class Entry:
    def __init__(self):
        self.msgid = None
        self.plural = None
        self.msgstr = {}
        self.flags = set()
        self.where = []
        self.line = 0


def read_po(path):
    """The entries of a .po file (obsolete ones left out), the header first."""
    entries, entry, field = [], None, None
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip('\n')
            if not line.strip():
                entry, field = None, None
                continue
            if line.startswith('#~'):
                continue
            if entry is None:
                entry = Entry()
                entry.line = number
                entries.append(entry)
            if line.startswith('#,'):
                entry.flags.update(f.strip() for f in line[2:].split(','))
            elif line.startswith('#:'):
                entry.where += line[2:].split()
            elif line.startswith('#'):
                pass
            elif line.startswith('"'):
                value = unquote(line)
                if field == 'msgid':
                    entry.msgid += value
                elif field == 'msgid_plural':
                    entry.plural += value
                elif field is not None:
                    entry.msgstr[field] += value
            else:
                keyword, _, literal = line.partition(' ')
                value = unquote(literal)
                if keyword == 'msgid':
                    entry.msgid, field = value, 'msgid'
                elif keyword == 'msgid_plural':
                    entry.plural, field = value, 'msgid_plural'
                elif keyword == 'msgstr':
                    entry.msgstr[0], field = value, 0
                elif keyword.startswith('msgstr['):
                    field = int(keyword[7:-1])
                    entry.msgstr[field] = value
                else:
                    field = None
    return entries


def shown(text, limit=70):
    text = text.replace('\r', '\\r').replace('\n', '\\n')
    return '"' + (text if len(text) <= limit else text[:limit] + '...') + '"'


def plural_forms(header):
    found = re.search(r'nplurals\s*=\s*(\d+)', header.msgstr.get(0, '')) if header else None
    return int(found.group(1)) if found else 2


def template(path):
    subprocess.run(['bash', os.path.join(ROOT, 'scripts/update-po.sh'), '--pot', path],
                   check=True)


def check():
    problems = []
    with tempfile.TemporaryDirectory() as work:
        fresh_path = os.path.join(work, 'tarnix.pot')
        template(fresh_path)
        fresh = [e for e in read_po(fresh_path) if e.msgid]
        texts = {e.msgid: e for e in fresh}

        def without_date(path):
            with open(path, encoding='utf-8') as f:
                return [l for l in f if not l.startswith('"POT-Creation-Date:')]
        pot = os.path.join(ROOT, 'po/tarnix.pot')
        if not os.path.exists(pot) or without_date(pot) != without_date(fresh_path):
            problems.append('po/tarnix.pot is not what the sources make now: '
                            'run bash scripts/update-po.sh')

        catalogues = sorted(f for f in os.listdir(os.path.join(ROOT, 'po')) if f.endswith('.po'))
        for name in catalogues:
            path = os.path.join(ROOT, 'po', name)
            rel = 'po/' + name
            said = subprocess.run(['msgfmt', '--check', '-o', os.devnull, path],
                                  capture_output=True, text=True)
            for line in (said.stdout + said.stderr).splitlines():
                if CR_WARNING not in line and line.strip():
                    problems.append(f'{rel}: msgfmt: {line}')
            if said.returncode != 0:
                problems.append(f'{rel}: msgfmt --check fails')
            entries = read_po(path)
            header = next((e for e in entries if e.msgid == ''), None)
            forms = plural_forms(header)
            held = {e.msgid: e for e in entries if e.msgid}
            for msgid, source in texts.items():
                where = ' (' + ', '.join(source.where) + ')' if source.where else ''
                entry = held.get(msgid)
                if entry is None:
                    problems.append(f'{rel}: no entry for {shown(msgid)}{where}: '
                                    'run bash scripts/update-po.sh')
                    continue
                if 'fuzzy' in entry.flags:
                    problems.append(f'{rel}:{entry.line}: fuzzy: {shown(msgid)}{where}')
                wanted = forms if source.plural is not None else 1
                translations = [entry.msgstr.get(i, '') for i in range(wanted)]
                if any(not t for t in translations):
                    problems.append(f'{rel}:{entry.line}: not translated: {shown(msgid)}{where}')
                    continue
                if (source.plural is None) != (entry.plural is None) or len(entry.msgstr) != wanted:
                    problems.append(f'{rel}:{entry.line}: {wanted} form(s) wanted, not '
                                    f'{len(entry.msgstr)}: {shown(msgid)}')
                placeholders = set(PLACEHOLDER.findall(msgid))
                for t in translations:
                    if set(PLACEHOLDER.findall(t)) != placeholders:
                        problems.append(f'{rel}:{entry.line}: placeholders differ: {shown(msgid)}'
                                        f' -> {shown(t)}')
                if name == 'ru.po' and source.plural is None and translations[0] != msgid:
                    problems.append(f'{rel}:{entry.line}: the Russian text differs from its '
                                    f'msgid: {shown(msgid)} -> {shown(translations[0])}')
            for msgid, entry in held.items():
                if msgid not in texts:
                    problems.append(f'{rel}:{entry.line}: no source uses {shown(msgid)}: '
                                    'run bash scripts/update-po.sh')

        # Every Russian string of the converted sources is a text of the catalogues.
        every = os.path.join(work, 'all.pot')
        sources = sorted(os.path.relpath(os.path.join(d, f), ROOT)
                         for top in ('src', 'sim', 'tools')
                         for d, _, files in os.walk(os.path.join(ROOT, top))
                         for f in files if f.endswith(('.cpp', '.h')))
        subprocess.run(['xgettext', '--from-code=UTF-8', '--language=C++', '--extract-all',
                        '--add-location=file', '--force-po', '-o', every] + sources,
                       cwd=ROOT, check=True, capture_output=True)
        for entry in read_po(every):
            if entry.msgid and CYRILLIC.search(entry.msgid) and entry.msgid not in texts \
                    and entry.msgid not in AS_WRITTEN \
                    and not any(e.plural == entry.msgid for e in fresh):
                problems.append(f'{", ".join(entry.where)}: Russian text not marked for '
                                f'translation: {shown(entry.msgid)}')

    for problem in problems:
        print('check-catalogues: ' + problem)
    if problems:
        print(HOW_TO_ADD)
        return 1
    print(f'check-catalogues: {len(texts)} texts in ' + ', '.join(catalogues) + ', all translated')
    return 0


def fill_russian(path):
    """msgstr = msgid for every untranslated entry without plural forms; the text is copied
    line for line, so the file keeps gettext's own wrapping."""
    with open(path, encoding='utf-8') as f:
        blocks = f.read().rstrip('\n').split('\n\n')
    for i, block in enumerate(blocks):
        lines = block.split('\n')
        if 'msgid_plural' in block or not lines or lines[-1] != 'msgstr ""':
            continue
        start = next((n for n, l in enumerate(lines) if l.startswith('msgid ')), None)
        if start is None or lines[start] == 'msgid ""' and start == len(lines) - 2:
            continue  # the header, or an empty msgid
        literal = lines[start:-1]
        blocks[i] = '\n'.join(lines[:-1] + ['msgstr ' + literal[0][len('msgid '):]] + literal[1:])
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n\n'.join(blocks) + '\n')
    return 0


if __name__ == '__main__':
    if len(sys.argv) == 2 and sys.argv[1] == 'check':
        sys.exit(check())
    if len(sys.argv) == 3 and sys.argv[1] == 'fill-russian':
        sys.exit(fill_russian(sys.argv[2]))
    sys.exit(__doc__)
