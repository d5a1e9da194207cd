#!/bin/sh
# The trees tools/release must refuse, each in a clone of the commit
# checked out in SOURCE_DIR (or in its unpacked source archive) that one
# change spoils: the release must exit 1, say why, and leave the tree as it
# was, with no dist/ (one that was there before as it was) and nothing
# built. The changes: a changed, staged or removed file, an untracked file
# or folder, a README or guide that names another version. Each is refused
# before the set-up or any build, in a second or so; a clean tree (old
# files in its ignored build/ and dist/ too) gets past the checks, to
# stand-ins for cmake, cpack, npm, apt-get and sudo that end the release
# there.
#   refusals.sh SOURCE_DIR
# Exits 77 (skipped) when SOURCE_DIR is not a git work tree.
set -eu
src=$1
commit=$(git -C "$src" rev-parse --verify HEAD 2>/dev/null) || {
    echo "refusals: $src is not a git work tree: nothing to release" >&2
    exit 77
}
work=$(mktemp -d "${TMPDIR:-/tmp}/szegmens-refusals.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 143' INT TERM HUP
failures=0

# The version as the program shows it, from project(), as the release
# reads it; and one that is not it.
full=$(git -C "$src" show "$commit:CMakeLists.txt" |
    sed -n '/^project(/,/)/s/^ *VERSION \([0-9][0-9.]*\).*/\1/p')
major=${full%%.*}
minor=$(echo "$full" | cut -d. -f2)
if [ "$minor" -lt 10 ]; then shown=$major.0$minor; else shown=$major.$minor; fi
other=$((major + 1)).00
other_full=$((major + 1)).0.0.0

# Every file and folder of a tree but .git, and what each file holds.
files() { # DIR
    (cd "$1" && find . -path ./.git -prune -o -print | LC_ALL=C sort &&
        find . -path ./.git -prune -o -type f -exec md5sum {} + | LC_ALL=C sort) | md5sum
}

# A clone of the commit, or its source archive unpacked, that CHANGE (run
# in it) spoils; tools/release run there must refuse with REASON, and exit
# with STATUS (1), or any other than 0 where STATUS is "any".
released() { # NAME TREE(clone|archive) STATUS REASON CHANGE
    name=$1 tree=$2 expected=$3 reason=$4 change=$5
    dir=$work/$name
    if [ "$tree" = clone ]; then
        git clone -q --shared --no-checkout "$src" "$dir" &&
            git -C "$dir" checkout -q --detach "$commit"
    else
        mkdir -p "$dir" &&
            git -C "$src" archive --format=tar --prefix=tree/ "$commit" | tar -xf - -C "$dir" &&
            dir=$dir/tree
    fi || {
        echo "FAIL $name: could not make the tree"
        failures=$((failures + 1))
        return
    }
    if ! (cd "$dir" && eval "$change"); then
        echo "FAIL $name: the change to the tree failed"
        failures=$((failures + 1))
        return
    fi
    had_dist=no
    [ ! -e "$dir/dist" ] || had_dist=yes
    before=$(files "$dir")
    status=0
    # No set-up, no build: a release that gets as far as either fails here
    # at once, rather than installing or building.
    (cd "$dir" && exec env PATH="$work/no-set-up:$PATH" timeout 60 tools/release) \
        >"$work/$name.out" 2>"$work/$name.err" || status=$?
    after=$(files "$dir")
    said=$(cat "$work/$name.err")
    if [ "$status" -eq 0 ] || { [ "$expected" != any ] && [ "$status" -ne "$expected" ]; }; then
        echo "FAIL $name: status $status, not $expected; it said: $said"
    elif ! grep -qF -- "$reason" "$work/$name.err"; then
        echo "FAIL $name: refused without saying \"$reason\"; it said: $said"
    elif [ "$expected" = any ]; then
        # Not refused: past the checks, it may have begun its work.
        echo "ok   $name: got past the checks"
        return
    elif [ "$had_dist" = no ] && [ -e "$dir/dist" ]; then
        echo "FAIL $name: refused, but left a dist/"
    elif [ "$before" != "$after" ]; then
        echo "FAIL $name: refused, but changed the tree's files"
    else
        echo "ok   $name: $(echo $said)"
        return
    fi
    failures=$((failures + 1))
}

# Stand-ins that fail for what a refused release must never reach.
mkdir "$work/no-set-up"
for tool in cmake cpack apt-get npm sudo; do
    printf '#!/bin/sh\necho "refusals: the release ran %s" >&2\nexit 3\n' "$tool" \
        >"$work/no-set-up/$tool"
    chmod +x "$work/no-set-up/$tool"
done

# A clean tree, old files in its ignored build/ and dist/ too, is not
# refused: its release gets past the checks to the set-up or the builds,
# which the stand-ins end.
reached='refusals: the release ran'
released clean clone any "$reached" :
released clean-with-build-and-dist clone any "$reached" \
    'mkdir -p build/default dist && echo old >build/default/x && echo old >dist/SHA256SUMS'
released clean-archive archive any "$reached" :

uncommitted='the tree has changes that are not committed'
released changed-file clone 1 "$uncommitted:
 M CMakeLists.txt" 'echo "# a change" >>CMakeLists.txt'
released staged-change clone 1 "$uncommitted:
M  segments/segmenttable.h" 'echo "// a change" >>segments/segmenttable.h && git add segments/segmenttable.h'
released removed-file clone 1 "$uncommitted:
 D LICENSE" 'rm LICENSE'
released untracked-file clone 1 "$uncommitted:
?? notes.txt" 'echo notes >notes.txt'
released untracked-folder clone 1 "$uncommitted:
?? window/new/" 'mkdir window/new && echo x >window/new/part.cpp'
# Committed, so that only the version is wrong.
commit_it='git -c user.name=t -c user.email=t@t commit -qam "another version"'
released readme-names-another-version clone 1 \
    "README.md names another version than $shown: szegmens-$other" \
    "echo 'Get szegmens-$other-win64.zip.' >>README.md && $commit_it"
released guide-names-another-version clone 1 \
    "docs/DEVELOPING.md names another version than $shown: version $other" \
    "echo 'This is version $other.' >>docs/DEVELOPING.md && $commit_it"
released readme-names-another-package clone 1 \
    "README.md names another version than $shown: szegmens_$other" \
    "echo 'Install szegmens_${other}_amd64.deb.' >>README.md && $commit_it"
released guide-names-another-full-version clone 1 \
    "docs/DEVELOPING.md names another version than $shown: version $other_full" \
    "echo 'The product version $other_full.' >>docs/DEVELOPING.md && $commit_it"
released guide-names-another-project-version clone 1 \
    "docs/DEVELOPING.md names another version than $full in project(): $other_full" \
    "echo 'It is $other_full in \`project()\`.' >>docs/DEVELOPING.md && $commit_it"
released archive-readme-names-another-version archive 1 \
    "README.md names another version than $shown: szegmens_$other" \
    "echo 'Get szegmens_${other}_amd64.deb.' >>README.md"

[ "$failures" -eq 0 ] || {
    echo "refusals: $failures of the cases above failed" >&2
    exit 1
}
