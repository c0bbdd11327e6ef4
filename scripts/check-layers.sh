#!/usr/bin/env bash
# Fails when a source file includes a header from a layer it must not see. The layers, lowest first:
#   platform < core < the renderers and look files < engine and plug-in;
#   the editor: app/model < ui/toolkit < ui/frame < ui/panels < ui/tools < app/shell, all above the
#   renderers and look files (the editor renders its preview itself) and beside the engine and plug-in.
# A layer sees the layers below it and its own folders, nothing beside or above it. Tests and
# benchmarks may include anything. Usage: scripts/check-layers.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Folder prefix, then its layer; the longest matching prefix wins.
folders='
platform      platform
core          core
render        renderers
CpuRender     renderers
lookfiles     lookfiles
engine        engine
ofx           plugin
app/model     model
ui/toolkit    toolkit
ui/frame      frame
ui/panels     panels
ui/tools      tools
app/shell     shell
'

# Each layer and the layers right below it; what those see, it sees too.
below='
platform
core          platform
renderers     core
lookfiles     core
engine        renderers lookfiles
plugin        renderers lookfiles
model         renderers lookfiles
toolkit       model
frame         toolkit
panels        frame
tools         panels
shell         tools
'

# Includes that go against the order on purpose, as "source folder prefix  included folder prefix".
#   The Pipeline chooses the renderer of each pass and drives it, and the renderers read the
#   Pipeline's chain, so core/pipeline and the renderers call each other.
#   The sample look is a tool like the others: its model lives with the look library, its processor
#   and card faces beside the other tools' renders.
#   The editor's side of the host link reads and writes the blocks the engine lays out: one
#   definition of the bytes both processes share.
allowed='
app/shell engine/SharedControlBlock.h
app/shell engine/FrameBlockHeader.h
app/shell engine/SharedSegment.h
core/pipeline render
core/pipeline CpuRender
render/cpu/look_SampleLookCpu.cpp lookfiles/SampleLook.h
render/gpu/programs/look_SampleLookGpu.cpp lookfiles/SampleLook.h
'

# Every quoted include with a folder in it, as "file:line"; one grep over all files keeps it quick.
# (grep reports "no match" for a batch of files without such includes: that is no failure.)
{ git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' ':!tests/' ':!bench/' |
  xargs -0 grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/[^"]*"' || test $? -eq 123; } |
sed 's/^\([^:]*\):[^"]*"\([^"]*\)".*/\1 \2/' |
awk -v folders="$folders" -v below="$below" -v allowed="$allowed" '
function layerOf(path,    best, n, p) {
    best = ""
    for (p in folderLayer)
        if ((path == p || index(path, p "/") == 1) && length(p) > length(best)) best = p
    return best == "" ? "" : folderLayer[best]
}
function sees(a, b,    n, i, parts) {
    if (a == b) return 1
    if ((a SUBSEP b) in seen) return seen[a, b]
    seen[a, b] = 0
    n = split(direct[a], parts, " ")
    for (i = 1; i <= n; ++i)
        if (parts[i] != "" && sees(parts[i], b)) { seen[a, b] = 1; break }
    return seen[a, b]
}
function isAllowed(file, header,    i) {
    for (i = 1; i <= nAllowed; ++i)
        if ((file == allowFrom[i] || index(file, allowFrom[i] "/") == 1) &&
            (header == allowTo[i] || index(header, allowTo[i] "/") == 1)) return 1
    return 0
}
BEGIN {
    n = split(folders, lines, "\n")
    for (i = 1; i <= n; ++i) if (split(lines[i], f, " ") == 2) folderLayer[f[1]] = f[2]
    n = split(below, lines, "\n")
    for (i = 1; i <= n; ++i) {
        k = split(lines[i], f, " ")
        if (k == 0) continue
        list = ""
        for (j = 2; j <= k; ++j) list = list " " f[j]
        direct[f[1]] = list
    }
    n = split(allowed, lines, "\n")
    for (i = 1; i <= n; ++i) if (split(lines[i], f, " ") == 2) { ++nAllowed; allowFrom[nAllowed] = f[1]; allowTo[nAllowed] = f[2] }
    failures = 0
}
{
    file = $1; header = $2
    from = layerOf(file); to = layerOf(header)
    if (from == "") next           # a file outside the layered folders
    if (to == "") next             # not one of our headers
    if (sees(from, to) || isAllowed(file, header)) next
    printf "%s: includes \"%s\": the %s layer must not see the %s layer\n", file, header, from, to
    ++failures
}
END {
    if (failures) { printf "%d include(s) against the layers\n", failures; exit 1 }
}'
echo "layers: every include follows the order"
