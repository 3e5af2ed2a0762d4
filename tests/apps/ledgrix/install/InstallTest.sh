#!/usr/bin/env bash
# The programs as a household gets them.
#
#   InstallTest.sh install <build dir> <source dir> <cmake> <cpack>
# installs the build into a prefix, moves the prefix and makes it read-only,
# as /usr is to a user; checks what is there and that nothing of the tests
# is; asks the desktop's validators about the menu entries and the software
# centre's description; starts the installed ledger program from another
# folder on an empty data root under a private X server, goes through the
# new-ledger wizard (which copies its templates) to the cash book and opens
# its help with F1.
#
#   InstallTest.sh package <build dir> <source dir> <cmake> <cpack>
# builds the Debian package and reads what it holds; runs the README's
# install, package and uninstall lines in both orders, each uninstall
# removing exactly what its install wrote; and leaves the build tree's
# install_manifest.txt (a user's list for uninstalling) as it found it.
set -euo pipefail
mode=$1 build=$2 source=$3 cmake=$4 cpack=$5

scratch=${LEDGRIX_TEST_TMP:-${TMPDIR:-/tmp}}
mkdir -p "$scratch"
work=$(mktemp -d "$scratch/install-XXXXXX")
pids=()
# The build tree's install_manifest.txt as the test found it, put back
# however the test ends.
manifest=$build/install_manifest.txt
kept=""
if [[ $mode == package && -f "$manifest" ]]; then
    kept=$(mktemp "$scratch/manifest-XXXXXX")
    cp -p "$manifest" "$kept"
fi
restore_manifest() {
    [[ $mode == package ]] || return 0
    if [[ -n "$kept" ]]; then
        cp -p "$kept" "$manifest" && rm -f "$kept"
    else
        rm -f "$manifest"
    fi
}
cleanup() {
    restore_manifest
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Waits for an event (a window, a file) at most this long; on a loaded
# machine the first start of a Qt program takes a few seconds.
wait_limit=120

# What either way installs, below the prefix.
installed=(
    bin/ledgrix bin/auxbox lib/ledgrix/liblgx_printers.so lib/ledgrix/ledgrixkeys.so
    share/ledgrix/DirName.ini share/ledgrix/MenuPos.ini
    share/ledgrix/kakdef/Himoku1.dat share/ledgrix/kakdef/Himoku9.dat
    share/ledgrix/kakdef/pack1.dat share/ledgrix/kakdef/pack2.dat share/ledgrix/kakdef/tani.dat
    share/ledgrix/skin/maintab0.png
    share/ledgrix/help/index.html share/ledgrix/help/suitou.html
    share/metainfo/io.github.ledgrix.Ledgrix.metainfo.xml
    share/ledgrix/icons/ledgrix.png share/ledgrix/icons/auxbox.png
    share/man/man1/ledgrix.1.gz share/man/man1/auxbox.1.gz
    share/man/ja/man1/ledgrix.1.gz share/man/ja/man1/auxbox.1.gz
    share/doc/ledgrix/copyright share/doc/ledgrix/changelog.Debian.gz share/doc/ledgrix/README.md
    share/lintian/overrides/ledgrix
)
for id in io.github.ledgrix.Ledgrix io.github.ledgrix.Auxbox; do
    installed+=(share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg
        share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png)
done

if [[ $mode == package ]]; then
    "$cpack" --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 || {
        cat "$work/cpack.log" >&2
        fail "cpack"
        exit 1
    }
    deb=$(ls "$work"/deb/ledgrix_*.deb)
    # The package's install writes no list a user's uninstall reads.
    if [[ -n "$kept" ]]; then
        cmp -s "$kept" "$manifest" || fail "packaging rewrote $manifest"
    else
        [[ ! -e "$manifest" ]] || fail "packaging wrote $manifest: $(head -2 "$manifest")"
    fi
    dpkg-deb -c "$deb" >"$work/contents"
    for file in "${installed[@]}"; do
        grep -q " \./usr/$file\$" "$work/contents" || fail "the package lacks /usr/$file"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libqt6widgets6 libqt6printsupport6 libarchive13 fonts-ipafont qt6-qpa-plugins; do
        [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
    done
    # A Japanese input method that Qt 6 reaches, and the shell that checks a
    # record file, as the README and the manual page offer it.
    [[ $(dpkg-deb -f "$deb" Recommends) == *"fcitx5-frontend-qt6 | ibus"* ]] ||
        fail "the package recommends no input method for Qt 6: $(dpkg-deb -f "$deb" Recommends)"
    [[ $(dpkg-deb -f "$deb" Suggests) == *sqlite3* ]] || fail "the package does not suggest sqlite3"
    maintainer=$(dpkg-deb -f "$deb" Maintainer)
    [[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ && $maintainer != *localhost* ]] ||
        fail "the maintainer is no address a mail could reach: $maintainer"
    dpkg-deb -x "$deb" "$work/unpacked"
    doc=$work/unpacked/usr/share/doc/ledgrix
    # The licence in Debian's machine-readable form, and the package's history.
    head -1 "$doc/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    grep -q '^License: GPL-3+$' "$doc/copyright" || fail "the copyright file names no GPL-3+"
    # A font file in the package needs the IPA fonts' licence beside it.
    if grep -qE '\.(ttf|otf|ttc)$' "$work/contents"; then
        grep -q '^License: IPA' "$doc/copyright" || fail "a font is shipped without the IPA licence"
    fi
    zcat "$doc/changelog.Debian.gz" | head -1 |
        grep -q "^ledgrix ($(dpkg-deb -f "$deb" Version)) " ||
        fail "changelog.Debian.gz does not start with this version"
    if command -v lintian >/dev/null; then
        # Every warning is mended or overridden with its reason.
        lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || {
            cat "$work/lintian.log" >&2
            fail "lintian"
        }
    else
        echo "lintian is not installed: the package is not checked by it"
    fi
    for program in ledgrix auxbox; do
        if grep -q -F -e "$source" -e "$build" "$work/unpacked/usr/bin/$program"; then
            fail "the packaged $program holds a path of the source or build tree"
        fi
    done

    # The README's lines, with the build tree its "build" and a home of the
    # test's own: the install into ~/.local, the package, the uninstall.
    readme_lines=(
        'cmake --install build --prefix ~/.local'
        '(cd build && cpack -G DEB)'
        'xargs rm -f < build/install_manifest.txt'
    )
    for line in "${readme_lines[@]}"; do
        grep -qF -- "$line" "$source/README.md" || fail "the README no longer says: $line"
    done
    readme_install() { "$cmake" --install "$build" --prefix "$1" >/dev/null; }
    readme_package() {
        (cd "$build" && "$cpack" -G DEB -B "$work/deb-again" >"$work/cpack-again.log" 2>&1) ||
            fail "cpack in the build tree: $(tail -3 "$work/cpack-again.log")"
    }
    readme_uninstall() { xargs rm -f <"$manifest"; }
    files_below() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | sort); }
    # Installed, packaged, uninstalled; packaged (above), installed, uninstalled.
    for order in install-package package-install; do
        home=$work/home-$order
        mkdir -p "$home"
        readme_install "$home/.local"
        files_below "$home/.local" >"$work/wrote-$order"
        [[ $order == package-install ]] || readme_package
        # The list names the install's own files, none of the package's.
        sed "s|^$home/.local/||" "$manifest" | sort | comm -3 - "$work/wrote-$order" \
            >"$work/differs" || true
        [[ ! -s "$work/differs" ]] ||
            fail "$order: the list is not what the install wrote: $(head -3 "$work/differs")"
        readme_uninstall
        left=$(cd "$home/.local" && find . -type f -o -type l | head -3)
        [[ -z "$left" ]] || fail "$order: the uninstall left $left"
    done
    # The package holds every file the install writes.
    sed -n 's|^[-l][^ ]* .* \./usr/\([^ ]*\).*$|\1|p' "$work/contents" | sort >"$work/packaged"
    missing=$(comm -13 "$work/packaged" "$work/wrote-install-package" | head -3)
    [[ -z "$missing" ]] || fail "the package lacks what the install writes: $missing"

    ((failures == 0)) || exit 1
    echo "package built"
    exit 0
fi

# ---- Installed, moved, read-only -------------------------------------------
# Every file is of the one component; naming it keeps the build tree's
# install_manifest.txt, which a user's own install left for uninstalling.
"$cmake" --install "$build" --prefix "$work/first" --component Unspecified >/dev/null
cp -a "$work/first" "$work/moved"
rm -rf "$work/first"
prefix=$work/moved
chmod -R a-w "$prefix"

for file in "${installed[@]}"; do
    [[ -f "$prefix/$file" ]] || fail "not installed: $file"
done
for size in 48 256; do
    for png in "$prefix"/share/icons/hicolor/${size}x$size/apps/*.png; do
        file -b "$png" | grep -q "PNG image data, $size x $size," ||
            fail "$png is not a $size pixel PNG: $(file -b "$png")"
    done
done

# Nothing of the tests in the programs: the windows' test driver, the
# recording stand-ins, the test framework, and the seams only tests set (the
# hooks' resets, the program and help folders' overrides, the change and
# sync hooks).
test_only='forms::TestDriver|forms::FormsTest|sys::Recording|prn::RecordingOutput|testsupport::|testing::'
test_only+='|::Reset[A-Za-z]*Hooks\(|shell::ResetNotify\(|categories::ResetLinks\('
test_only+='|sys::set(ProgramFolder|HelpFolder|ChangeHook|SyncHook)\(|::setDeferredSyncHook\('
for program in ledgrix auxbox; do
    leaked=$(nm -C --defined-only "$prefix/bin/$program" | grep -E "$test_only" | head -5 || true)
    [[ -z "$leaked" ]] || fail "$program holds test code: $leaked"
done

# ---- Options ----------------------------------------------------------------
# program, argument, exit code, the stream the options go to
while read -r program argument code stream; do
    status=0
    "$prefix/bin/$program" $argument >"$work/out" 2>"$work/err" </dev/null || status=$?
    [[ $status == "$code" ]] || fail "$program $argument exits $status, not $code"
    quiet=err
    [[ $stream == err ]] && quiet=out
    grep -q -- '--help' "$work/$stream" || fail "$program $argument shows no options on std$stream"
    grep -q 'LEDGRIX_ROOT' "$work/$stream" || fail "$program $argument names no environment"
    [[ ! -s "$work/$quiet" ]] || fail "$program $argument also writes to std$quiet"
done <<'EOF'
ledgrix --help 0 out
ledgrix --backup=now 2 err
ledgrix --bogus 2 err
auxbox --help 0 out
auxbox --first-time 2 err
EOF
grep -q -- '--backup' <("$prefix/bin/ledgrix" --help) || fail "ledgrix --help lacks --backup"
grep -q -- '--convert' <("$prefix/bin/ledgrix" --help) || fail "ledgrix --help lacks --convert"
grep -q -- '--first' <("$prefix/bin/auxbox" --help) || fail "auxbox --help lacks --first"
version=$(sed -n 's/^project(ledgrix VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
for program in ledgrix auxbox; do
    [[ $("$prefix/bin/$program" --version) == "$program $version" ]] ||
        fail "$program --version does not say $program $version"
    refused=$("$prefix/bin/$program" --no-such-option 2>&1 >/dev/null) || true
    [[ ${refused%%$'\n'*} == *--no-such-option* ]] ||
        fail "$program does not name the option it refuses: ${refused%%$'\n'*}"
done

# ---- Manual pages -------------------------------------------------------------
# English in man1, read under the C locale; Japanese in ja/man1. No groff
# warning at any width, no word broken by hyphenation, the installed paths
# and every exit code.
[[ $(LANG=C MANWIDTH=80 man -M "$prefix/share/man" ledgrix 2>&1 | head -5) == *"NAME"* ]] ||
    fail "LANG=C man ledgrix does not read the English page"
for page in "$prefix"/share/man/man1/*.1.gz "$prefix"/share/man/ja/man1/*.1.gz; do
    for width in 58 64 80 100; do
        text=$(LANG=C.UTF-8 MANWIDTH=$width man --warnings -l "$page" 2>"$work/man.err")
        [[ ! -s "$work/man.err" ]] || fail "$page at $width columns: $(head -3 "$work/man.err")"
        for word in NubData5 MenuPos.ini DirName.ini /usr/share/ledgrix/; do
            if zgrep -qF "$word" "$page"; then
                [[ $text == *"$word"* ]] || fail "$page at $width columns breaks $word"
            fi
        done
    done
    section=$(LANG=C.UTF-8 MANWIDTH=200 man -l "$page" |
        sed -n '/^\(EXIT STATUS\|終了ステータス\)$/,/^[^ ]/p')
    for code in 0 1 2; do
        grep -qE "^ +$code( |$)" <<<"$section" || fail "$page: no exit code $code"
    done
    zgrep -qF '/usr/share/ledgrix/' "$page" || fail "$page: FILES without the installed path"
done

# ---- Desktop files ---------------------------------------------------------
desktop_key() { sed -n "s/^$2=//p" "$1" | head -1; }
for entry in "$prefix"/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
    exec_program=$(desktop_key "$entry" Exec)
    [[ -x "$prefix/bin/${exec_program%% *}" ]] || fail "$entry runs $exec_program, not installed"
    icon=$(desktop_key "$entry" Icon)
    for size in 48x48 256x256; do
        [[ -f "$prefix/share/icons/hicolor/$size/apps/$icon.png" ]] || fail "$entry: no $size $icon"
    done
    [[ $(desktop_key "$entry" Categories) == "Office;Finance;" ]] || fail "$entry: categories"
    [[ $(desktop_key "$entry" StartupWMClass) == "${exec_program%% *}" ]] ||
        fail "$entry: StartupWMClass is not the program's class"
    for key in 'Name' 'Name\[en\]' 'Comment' 'Comment\[en\]'; do
        grep -q "^$key=" "$entry" || fail "$entry: no $key"
    done
done
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.ledgrix.Ledgrix.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate"
}

# ---- The installed program on a desktop ------------------------------------
mkdir -p "$work/root" "$work/elsewhere" "$work/run"
chmod 700 "$work/run"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
read -r display <"$work/display" || true
# A server that could not listen (another server on the machine may hold the
# number's socket where this folder's /tmp does not show it) writes no number.
if [[ ! $display =~ ^[0-9]+$ ]] || ! kill -0 "${pids[-1]}" 2>/dev/null; then
    fail "Xvfb did not start: $(tail -5 "$work/xvfb.log")"
    exit 1
fi
export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/run
unset WAYLAND_DISPLAY LEDGRIX_PRINT_DIR

# The windows a search finds. A window that goes while the search walks the
# window tree (a tooltip, a page of the wizard) ends xdotool with an X error,
# so a search that found nothing is made again until the limit.
search() {
    local found="" deadline=$((SECONDS + wait_limit))
    while ((SECONDS < deadline)); do
        found=$(timeout $((deadline - SECONDS)) xdotool search "$@" 2>/dev/null) || true
        [[ -n "$found" ]] && break
        sleep 0.1
    done
    echo "$found"
}
# A window of the program by its title, once it is on screen.
window() {
    local id
    id=$(search --sync --onlyvisible --name "$1" | head -1)
    [[ -n "$id" ]] || {
        local program="running"
        kill -0 "$ledgrix" 2>/dev/null || program="ended"
        fail "no window \"$1\" on $DISPLAY; the program has $program (log: $(tail -3 "$work/ledgrix.log" 2>/dev/null); the X server: $(tail -3 "$work/xvfb.log" 2>/dev/null))"
        exit 1
    }
    echo "$id"
}
# A click at a point of a window's client area, in pixels (twips / 15).
click() { timeout "$wait_limit" xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
# Keyboard input to a window, once it has the focus.
focus() { timeout "$wait_limit" xdotool windowfocus --sync "$1"; }

(cd "$work/elsewhere" && LEDGRIX_ROOT=$work/root exec "$prefix/bin/ledgrix") \
    >"$work/ledgrix.log" 2>&1 &
ledgrix=$!
pids+=($ledgrix)

start=$(window '^家計簿新規作成ウィザード開始$')
# The program's own icon, as the window manager reads it from the window:
# one of the pictures in _NET_WM_ICON is the installed icon, pixel for pixel.
has_icon() {
    xprop -id "$1" -notype 32c _NET_WM_ICON >"$work/icon.prop" 2>&1 || true
    python3 - "$work/icon.prop" "$2" <<'PY'
import struct, sys, zlib
prop = open(sys.argv[1]).read()
if "=" not in prop:
    sys.exit("no _NET_WM_ICON")
words = [int(w, 0) for w in prop.split("=", 1)[1].replace(",", " ").split()]
# The installed PNG (8-bit RGBA, not interlaced), filtered rows undone.
data = open(sys.argv[2], "rb").read()
chunks, pos = {}, 8
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunks.setdefault(kind, b"")
    chunks[kind] += data[pos + 8:pos + 8 + length]
    pos += 12 + length
width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert depth == 8 and colour == 6, "not an RGBA PNG"
raw, stride, rows, prev = zlib.decompress(chunks[b"IDAT"]), width * 4, [], bytes(width * 4)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b, c = prev[i], prev[i - 4] if i >= 4 else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line))
    prev = line
want = []
for row in rows:
    for x in range(width):
        r, g, b, a = row[x * 4:x * 4 + 4]
        want.append((a, r, g, b))
pos = 0
while pos + 2 <= len(words):
    w, h = words[pos], words[pos + 1]
    pixels = words[pos + 2:pos + 2 + w * h]
    pos += 2 + w * h
    if (w, h) != (width, height):
        continue
    got = [((p >> 24) & 255, (p >> 16) & 255, (p >> 8) & 255, p & 255) for p in pixels]
    # Colour is compared where the pixel is opaque enough to carry it.
    if all(abs(g[0] - e[0]) <= 1 and (e[0] < 128 or all(abs(g[k] - e[k]) <= 4 for k in (1, 2, 3)))
           for g, e in zip(got, want)):
        sys.exit(0)
sys.exit("no %dx%d picture of the icon among the window's" % (width, height))
PY
}
has_icon "$start" "$prefix/share/ledgrix/icons/ledgrix.png" ||
    fail "the wizard's first page does not show the program's icon"
wm_class=$(desktop_key "$prefix/share/applications/io.github.ledgrix.Ledgrix.desktop" StartupWMClass)
search --class "^$wm_class\$" | grep -qx "$start" ||
    fail "the window's class is not the menu entry's StartupWMClass $wm_class"
click "$start" 210 350  # 次へ >
settings=$(window '^初期設定$')
focus "$settings"
xdotool type wagaya     # into the ledger's name, which has the focus
click "$settings" 302 350  # 完了
main=$(window '^家計簿（出納帳）$')
has_icon "$main" "$prefix/share/ledgrix/icons/ledgrix.png" ||
    fail "the main window does not show the program's icon"
# The category template the wizard copied out of the program folder.
himoku=$(find "$work/root" -iname himoku.dat | head -1)
[[ -n "$himoku" ]] || fail "the new ledger got no categories from the templates"
focus "$main"
xdotool key F1
window '^ヘルプ - 出納帳（現金）$' >/dev/null

# Every record file of the new ledger, checked by SQLite's own shell as the
# README says, with the key function loaded from the installed extension.
checked=0
while IFS= read -r -d '' dat; do
    result=$(sqlite3 -cmd ".load $prefix/lib/ledgrix/ledgrixkeys" "$dat" 'PRAGMA integrity_check' 2>&1) ||
        true
    [[ $result == ok ]] || fail "sqlite3 does not find $dat sound: $result"
    checked=$((checked + 1))
done < <(find "$work/root" -iname '*.dat' -print0)
((checked > 0)) || fail "the new ledger has no record file to check"

((failures == 0)) || exit 1
echo "installed, moved and run"
