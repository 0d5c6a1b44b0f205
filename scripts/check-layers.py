#!/usr/bin/env python3
"""Every include of src/ names its layer; a layer includes only itself and the layers below it
(the order of the README's layout table). Prints each include against that order."""
import os
import re
import sys

# Lower first; cli and view sit side by side and never include each other.
RANK = {'i18n': -1, 'platform': 0, 'chip': 1, 'link': 2, 'files': 3, 'config': 4, 'ops': 5,
        'cli': 6, 'view': 6, 'app': 7}
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
wrong = []
for layer, rank in RANK.items():
    folder = os.path.join(root, layer)
    for name in sorted(os.listdir(folder)):
        if not name.endswith(('.h', '.cpp')):
            continue
        text = open(os.path.join(folder, name), encoding='utf-8').read()
        for target in include.findall(text):
            other = target.split('/')[0] if '/' in target else None
            if other is None:
                if os.path.exists(os.path.join(root, layer, target)):
                    wrong.append(f'src/{layer}/{name}: "{target}" does not name its layer')
                continue
            if other in RANK and other != layer and RANK[other] >= rank:
                wrong.append(f'src/{layer}/{name}: includes "{target}", a layer above {layer}')
for line in wrong:
    print(line)
sys.exit(1 if wrong else 0)
