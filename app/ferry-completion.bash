# Bash completion for the ferry command: commands, options, their values and
# file names. Installed as share/bash-completion/completions/ferry; to try it
# from the source tree: source app/ferry-completion.bash

_ferry() {
    local cur prev command="" word i
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD-1]}"
    local commands="types import export list check imports undo config gui"
    local globals="--db --user --wait --quiet --progress --gui --no-gui --help --version"
    # The command is the first word that is neither an option nor an option's value.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word="${COMP_WORDS[i]}"
        case "$word" in
            --db|--user|--wait|--app|--templates|--table|--type|--template|--charset|--category|--order|--duplicates|--fields|--selected|--vcard|--header|--separator|--addressbook|--netrc-file|--ca-file)
                ((i++)) ;;
            -*) ;;
            *) command="$word"; break ;;
        esac
    done

    case "$prev" in
        --db|--template|--netrc-file|--ca-file) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --templates) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --app) COMPREPLY=($(compgen -W "address memo datebook todo" -- "$cur")); return ;;
        --table) COMPREPLY=($(compgen -W "address memo" -- "$cur")); return ;;
        --type) COMPREPLY=($(compgen -W "csv tsv text vcard ldif" -- "$cur")); return ;;
        --vcard) COMPREPLY=($(compgen -W "3.0 4.0" -- "$cur")); return ;;
        --charset) COMPREPLY=($(compgen -W "ansi dos mac utf-8" -- "$cur")); return ;;
        --header) COMPREPLY=($(compgen -W "auto yes no" -- "$cur")); return ;;
        --duplicates) COMPREPLY=($(compgen -W "add skip merge" -- "$cur")); return ;;
        --separator) COMPREPLY=($(compgen -W "comma semicolon tab pipe" -- "$cur")); return ;;
        --category) COMPREPLY=($(compgen -W "all" -- "$cur")); return ;;
        --user|--wait|--order|--fields|--selected|--addressbook) COMPREPLY=(); return ;;
    esac

    local options=""
    case "$command" in
        "") options="$globals"
            if [[ "$cur" != -* ]]; then
                COMPREPLY=($(compgen -W "$commands" -- "$cur")); return
            fi ;;
        types) options="--app --export --templates" ;;
        import) options="--table --type --template --charset --category --order --header --duplicates --separator --dry-run --yes --no --strict --new-categories --addressbook --netrc-file --ca-file" ;;
        export) options="--table --type --fields --selected --category --vcard --charset --bom --header --addressbook --netrc-file --ca-file" ;;
        list) options="--table --tsv" ;;
        check|imports|undo|gui) options="" ;;
        config)
            local words=() n
            for ((n = i + 1; n < COMP_CWORD; n++)); do words+=("${COMP_WORDS[n]}"); done
            case "${#words[@]}" in
                0) COMPREPLY=($(compgen -W "list get set" -- "$cur")); return ;;
                1) [[ "${words[0]}" == get || "${words[0]}" == set ]] &&
                       COMPREPLY=($(compgen -W "max-records wait-seconds private-records language-dir" -- "$cur"))
                   return ;;
                2) case "${words[1]}" in
                       private-records) COMPREPLY=($(compgen -W "0 1" -- "$cur")) ;;
                       language-dir) COMPREPLY=($(compgen -d -- "$cur")) ;;
                   esac
                   return ;;
            esac
            return ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$options $globals" -- "$cur"))
    elif [[ "$command" == import || "$command" == export ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -o filenames -F _ferry ferry
