#!/usr/bin/env bash
# Fails on an include that points up or sideways where the layers forbid it (docs/architecture.md).
# Each folder below may include its own files and those of the folders listed for it; includes of
# system and library headers (<...>) are not checked. The test folders follow the folders they test. Usage: check-layers.sh [REPOSITORY_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

engine_all="engine/base engine/services engine/runtime engine/scene engine/physics engine/nav engine/media engine/kits engine/sdk engine"
declare -A may=(
    [engine/base]=""
    [engine/services]="engine/base"
    [engine/runtime]="engine/base engine/services"
    [engine/scene]="engine/base engine/services engine/runtime"
    [engine/physics]="engine/base engine/services engine/runtime"
    [engine/nav]="engine/base engine/services engine/runtime"
    [engine/media]="engine/base engine/services engine/runtime engine/scene"
    [engine/kits]="engine/base engine/services engine/runtime engine/scene engine/physics engine/nav engine/media"
    [engine/sdk]="engine/base engine/services engine/runtime engine/scene engine/media"
    [engine]="$engine_all"
    [core]="$engine_all"
    [gameplay]="$engine_all core"
    [ads]="$engine_all core gameplay"
    [menu]="$engine_all core gameplay ads"
    [behaviours]="$engine_all core gameplay ads menu"
    [missions]="$engine_all core gameplay ads menu behaviours"
    [ad_networks]="$engine_all core gameplay ads menu behaviours missions"
    [app]="$engine_all core gameplay ads menu behaviours missions ad_networks app/frontend"
    [app/frontend]="$engine_all"
    [bench]="$engine_all core gameplay ads menu behaviours missions ad_networks"
)

# The test tree obeys the same layers: tests/FOLDER may include what FOLDER may include, FOLDER itself,
# and the test headers of FOLDER and of the folders below it (tests/engine/temp_dir.hpp is engine-level).
for folder in engine core gameplay ads menu behaviours missions ad_networks app; do
    allowed="${may[$folder]} $folder tests/$folder"
    for below in ${may[$folder]}; do allowed+=" tests/$below"; done
    may[tests/$folder]="$allowed"
done
# The front-end's tests draw and play the game's worlds.
may[tests/frontend]="${may[tests/app]} app tests/frontend"
# The crash, soak and fuzz programs run the whole game, as the app tests do.
may[tests/reliability]="${may[tests/app]} app tests/reliability"
may[fuzz]="${may[app]} app"

# The layer a path belongs to: the longest key of `may` that is a folder prefix of it.
layer_of() {
    local path="$1" best="" key
    for key in "${!may[@]}"; do
        if [[ "$path" == "$key"/* && ${#key} -gt ${#best} ]]; then best="$key"; fi
    done
    printf '%s' "$best"
}

status=0
while IFS= read -r file; do
    from="$(layer_of "$file")"
    while IFS=: read -r line target; do
        to="$(layer_of "$target")"
        [ -n "$to" ] && [ "$to" != "$from" ] || continue
        case " ${may[$from]} " in *" $to "*) continue ;; esac
        echo "$file:$line: includes \"$target\", but $from may not include $to" >&2
        status=1
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(find "${!may[@]}" -maxdepth 0 -type d 2>/dev/null | xargs -I{} find {} -name '*.cpp' -o -name '*.hpp' | sort -u)

# Bullet stays in the physics sources: no header of ours includes one of its headers.
while IFS= read -r hit; do
    echo "$hit: a header includes Bullet; keep it in engine/physics sources" >&2
    status=1
done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(bt[A-Za-z]*\.h|Bullet[A-Za-z]*/|LinearMath/)' \
    $(find engine core gameplay ads menu behaviours missions ad_networks app bench tests -name '*.hpp' 2>/dev/null) /dev/null)

# The window, GL, EGL, text, picture and sound libraries stay in the front-end (app/frontend/): the
# engine, the game folders, the benchmarks and their tests never include their headers.
platform_headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL[^>]*|epoxy/[^>]*|EGL/[^>]*|GL/[^>]*|GLES[^>]*|AL/[^>]*)>'
while IFS= read -r hit; do
    echo "$hit: a platform header outside app/frontend" >&2
    status=1
done < <(grep -rnE "$platform_headers" engine core gameplay ads menu behaviours missions ad_networks bench \
    tests/engine tests/core tests/gameplay tests/ads tests/menu tests/behaviours tests/missions tests/ad_networks --include='*.cpp' --include='*.hpp' 2>/dev/null)

[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
