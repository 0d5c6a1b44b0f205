# bash completion for tarnix-cli: operations, options, memories, chips, formats, image files
# by the extensions the operation takes, and the serial ports for -P.

_tarnix_cli_ports() {
    # The program's own list (first field of each line), else the usual USB serial devices.
    local listed
    if listed=$(timeout 5 "$1" ports 2>/dev/null) && [[ -n $listed ]]; then
        awk 'NF { print $1 }' <<<"$listed"
    else
        local device
        for device in /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/*; do
            [[ -e $device ]] && printf '%s\n' "$device"
        done
    fi
    printf '%s\n' COM1 COM2 COM3 COM4
}

# Adds the words of the list (one a line) that start with what is typed, quoted for the
# shell: a chip is named AT90S1200(A).
_tarnix_cli_add() {
    local typed=$1 word
    typed=${typed//\\/}
    typed=${typed#[\"\']}
    while IFS= read -r word; do
        [[ -n $word && $word == "$typed"* ]] && COMPREPLY+=("$(printf '%q' "$word")")
    done
}

_tarnix_cli() {
    local cur prev words cword
    _init_completion || return

    local chips="AT89C51 AT89C52 AT89C55 AT89C1051 AT89C2051 AT89C4051 AT90S1200(A) AT90S2313"
    local operations="identify read write verify erase lock fuse read-bits ports checksum blank-check"
    local options="-P --port -c --chip -y --yes -f --force --no-verify --no-erase --erase
        --format --trace -q --quiet -h --help --version --serial --serial-start --serial-step
        --serial-file --log --json --expect-crc --if-different --loop --count"

    case $prev in
    -P | --port)
        _tarnix_cli_add "$cur" < <(_tarnix_cli_ports "${words[0]}")
        return
        ;;
    -c | --chip)
        _tarnix_cli_add "$cur" < <(printf '%s\n' $chips)
        return
        ;;
    --format)
        COMPREPLY=($(compgen -W "hex bin eep srec" -- "$cur"))
        return
        ;;
    --trace | --serial-file | --log)
        _filedir
        return
        ;;
    --serial)
        COMPREPLY=($(compgen -W "flash: eeprom:" -- "$cur"))
        compopt -o nospace
        return
        ;;
    --serial-start | --serial-step | --expect-crc | --count)
        return # a number
        ;;
    esac

    # The operation and its arguments so far: the words that are neither options nor values.
    local i operation="" format="" after_dashes=""
    local -a args=()
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        -P | --port | -c | --chip | --trace | --serial | --serial-start | --serial-step | \
            --serial-file | --log | --expect-crc | --count) ((i++)) ;;
        --format) format=${words[i + 1]}; ((i++)) ;;
        --) after_dashes=1 ;;
        -*) [[ -n $after_dashes ]] && args+=("${words[i]}") ;;
        *) if [[ -z $operation ]]; then operation=${words[i]}; else args+=("${words[i]}"); fi ;;
        esac
    done

    if [[ $cur == -* && -z $after_dashes ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [[ -z $operation ]]; then
        COMPREPLY=($(compgen -W "$operations" -- "$cur"))
        return
    fi

    case $operation in
    read | write | verify | checksum | blank-check)
        if ((${#args[@]} == 0)); then
            COMPREPLY=($(compgen -W "flash eeprom" -- "$cur"))
        elif ((${#args[@]} == 1)) && [[ $operation != blank-check ]]; then
            if [[ -n $format ]]; then
                _filedir # --format names it, whatever the extension
            elif [[ ${args[0]} == eeprom ]]; then
                _filedir '@(hex|ihx|bin|eep|s19|srec|mot|HEX|IHX|BIN|EEP|S19|SREC|MOT)'
            else
                _filedir '@(hex|ihx|bin|s19|srec|mot|HEX|IHX|BIN|S19|SREC|MOT)'
            fi
        fi
        ;;
    lock)
        local bit remaining=""
        for bit in LB1 LB2 LB3; do
            [[ " ${args[*]^^} " == *" $bit "* ]] || remaining+=" $bit"
        done
        COMPREPLY=($(compgen -W "$remaining" -- "${cur^^}"))
        ;;
    fuse)
        local bit remaining=""
        for bit in SPIEN RCEN; do
            [[ " ${args[*]^^} " == *" $bit "* ]] || remaining+=" $bit"
        done
        COMPREPLY=($(compgen -W "$remaining" -- "${cur^^}"))
        ;;
    esac
} &&
    complete -F _tarnix_cli tarnix-cli
