# header_decls.awk: reads clang's JSON AST (-Xclang -ast-dump=json, which
# clang prints one key a line, a node's keys four blanks deeper than its parent's) and prints
# "FILE<TAB>LINKAGE-NAME" for every function and object that is declared
# at namespace scope without a definition and with external linkage: the
# names a library must export for the declaration to link.
#
# clang writes a location's file only when it differs from the previous
# location's, so the file is followed through the whole dump: a "file" key
# that is a location's own comes with its "line" on the next line (the
# "file" of an "includedFrom" does not).

function indent(s) {
    match(s, /^ */)
    return RLENGTH
}

function value(s) {
    sub(/^ *"[^"]*": */, "", s)
    sub(/,$/, "", s)
    gsub(/^"|"$/, "", s)
    return s
}

function flush() {
    if (depth < 0) return
    wanted = 0
    if (kind == "FunctionDecl")
        wanted = !inl && !implicit && !body && !deleted && storage != "static"
    else if (kind == "VarDecl")
        wanted = storage == "extern" && !init && !inl
    if (wanted && mangled != "") print declfile "\t" mangled
    depth = -1
}

BEGIN {
    depth = -1
    file = ""
    pending = ""
}

{
    n = indent($0)
    line = $0
    sub(/^ */, "", line)

    if (pending != "") {
        if (line ~ /^"line":/) file = pending
        pending = ""
    }
    if (line ~ /^"file":/) pending = value($0)

    # The end of the node under inspection.
    if (depth >= 0 && n == depth - 2 && line ~ /^}/) flush()

    if (line ~ /^"kind":/) {
        k = value($0)
        kinds[n] = k
        named[n] = 0
        if (depth >= 0 && n == depth + 4 && k == "CompoundStmt") body = 1
        if (depth < 0 && (k == "FunctionDecl" || k == "VarDecl")) {
            # Namespace scope: the file, an extern "C" block or a named
            # namespace (an unnamed one gives internal linkage).
            parent = kinds[n - 4]
            if (parent == "TranslationUnitDecl" || parent == "LinkageSpecDecl" ||
                (parent == "NamespaceDecl" && named[n - 4])) {
                depth = n
                kind = k
                mangled = storage = declfile = ""
                inl = implicit = body = deleted = init = 0
            }
        }
        next
    }
    if (line ~ /^"name":/) named[n] = 1
    if (n != depth) next
    if (line ~ /^"range":/ && declfile == "") declfile = file
    else if (line ~ /^"mangledName":/) mangled = value($0)
    else if (line ~ /^"storageClass":/) storage = value($0)
    else if (line ~ /^"inline": true/) inl = 1
    else if (line ~ /^"isImplicit": true/) implicit = 1
    else if (line ~ /^"explicitlyDeleted": true/) deleted = 1
    else if (line ~ /^"init":/) init = 1
}

END {
    flush()
}
