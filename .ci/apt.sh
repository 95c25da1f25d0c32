# Shell library of the project's scripts (sourced, not run): Debian packages installed on demand.
# The sourcing script names itself in apt_tag (default: its file name), which prefixes every message.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
        echo "${apt_tag:-$(basename "$0")}: need root (or sudo) to run: $*" >&2; exit 1; fi
}

# install_missing PACKAGE...: apt-get installs those not installed yet; an :i386 one adds the architecture.
install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "${apt_tag:-$(basename "$0")}: installing ${missing[*]}"
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root dpkg --add-architecture i386
    fi
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
