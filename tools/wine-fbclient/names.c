/* Test equipment, never shipped: part of the Wine-side fbclient.dll (see forward.c).

   A Windows program names a database by its Windows path (Z:\tmp\x.fdb, C:\data\x.fdb,
   .\x.fdb); the Linux client needs the Unix path behind it. Remote names (host:path,
   host/port:path, inet://host/path) are the server's own and stay, except that a server on
   loopback runs on this same Linux machine: there a Windows path becomes its Unix path too.
   A bare name without a folder is an alias (or a file in the engine's own folder) and stays,
   and so does a name that is a Unix path already. */

#include "names.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <windows.h>

static int is_drive_path(const char* path) {
    return ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
           path[1] == ':';
}

/* A name that starts with / is taken as a Unix path already: the test rig passes those, and
   under Wine's Z: drive they name the same file. */
static int names_a_file(const char* path) {
    if (path[0] == '/') return 0;
    return is_drive_path(path) || strchr(path, '\\') || strchr(path, '/');
}

/* Windows programs pass UTF-8 or the ANSI code page; UTF-8 is tried first. */
static WCHAR* wide(const char* text) {
    UINT page = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    int count = MultiByteToWideChar(page, flags, text, -1, NULL, 0);
    WCHAR* out;
    if (count <= 0) {
        page = CP_ACP;
        flags = 0;
        count = MultiByteToWideChar(page, flags, text, -1, NULL, 0);
    }
    if (count <= 0 || !(out = malloc(count * sizeof(WCHAR)))) return NULL;
    MultiByteToWideChar(page, flags, text, -1, out, count);
    return out;
}

/* Wine names a drive's files through its dosdevices/c: link, and a colon in a local name reads
   as a host to the client: the folder's link is resolved. The file itself may not exist yet. */
static char* resolved(const char* path) {
    const char* slash = strrchr(path, '/');
    char *folder, *real, *out;
    if (!slash || slash == path) return strdup(path);
    folder = strndup(path, slash - path);
    real = folder ? realpath(folder, NULL) : NULL;
    free(folder);
    if (!real) return strdup(path);
    out = malloc(strlen(real) + strlen(slash) + 1);
    if (out) {
        strcpy(out, real);
        strcat(out, slash);
    }
    free(real);
    return out;
}

/* The Unix path of a Windows path, or NULL when Wine cannot map it. */
static char* unix_path(const char* path) {
    WCHAR* windows = wide(path);
    char *mapped, *out;
    if (!windows) return NULL;
    mapped = wine_get_unix_file_name(windows);
    free(windows);
    if (!mapped) return NULL;
    out = resolved(mapped);
    HeapFree(GetProcessHeap(), 0, mapped);
    return out;
}

static int is_loopback(const char* host, size_t length) {
    static const char* const names[] = {"localhost", "127.0.0.1", "::1", "[::1]"};
    size_t i;
    for (i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (strlen(names[i]) == length && !strncasecmp(host, names[i], length)) return 1;
    return 0;
}

/* Where the path of a name starts, and the host's name and length when the name is remote. */
static const char* split_host(const char* name, const char** host, size_t* host_length) {
    const char *colon, *port;
    *host = NULL;
    *host_length = 0;
    if (!strncasecmp(name, "inet://", 7)) {
        const char* slash;
        *host = name + 7;
        slash = strchr(*host, '/');
        if (!slash) return NULL;
        colon = memchr(*host, ':', slash - *host);
        *host_length = (colon ? colon : slash) - *host;
        return slash + 1;
    }
    if (is_drive_path(name) || (name[0] == '\\' && name[1] == '\\')) return name;
    colon = strchr(name, ':');
    if (!colon) return name;
    *host = name;
    port = memchr(name, '/', colon - name);
    *host_length = (port ? port : colon) - name;
    return colon + 1;
}

static char* joined(const char* prefix, size_t prefix_length, const char* path) {
    char* out = malloc(prefix_length + strlen(path) + 1);
    if (!out) return NULL;
    memcpy(out, prefix, prefix_length);
    strcpy(out + prefix_length, path);
    return out;
}

static char* converted(const char* name) {
    const char* host;
    size_t host_length;
    const char* path = split_host(name, &host, &host_length);
    char *mapped, *out;
    if (!path || !names_a_file(path)) return NULL;
    if (host && !(is_loopback(host, host_length) && is_drive_path(path))) return NULL;
    if (!(mapped = unix_path(path))) return NULL;
    out = joined(name, path - name, mapped);
    free(mapped);
    return out;
}

char* linux_folder_name(const char* path) {
    return path && names_a_file(path) ? unix_path(path) : NULL;
}

char* linux_database_name(const char* name, size_t length) {
    char *copy, *out;
    if (!name) return NULL;
    if (!length) length = strlen(name);
    if (!(copy = malloc(length + 1))) return NULL;
    memcpy(copy, name, length);
    copy[length] = 0;
    out = converted(copy);
    free(copy);
    return out;
}

/* Skips blanks, then the word (any case) and what blanks follow it; NULL when it is not there. */
static const char* after_word(const char* text, const char* end, const char* word) {
    size_t length = strlen(word);
    while (text < end && (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')) ++text;
    if ((size_t)(end - text) <= length || strncasecmp(text, word, length)) return NULL;
    text += length;
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != '\'')
        return NULL;
    while (text < end && (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')) ++text;
    return text;
}

/* The quoted literal's text with its doubled quotes made single; *end is set after it. */
static char* unquoted(const char* text, const char* limit, const char** end) {
    char *out = malloc(limit - text), *o = out;
    const char* p = text + 1;
    if (!out) return NULL;
    while (p < limit) {
        if (*p == '\'') {
            if (p + 1 < limit && p[1] == '\'') {
                *o++ = '\'';
                p += 2;
                continue;
            }
            *o = 0;
            *end = p + 1;
            return out;
        }
        *o++ = *p++;
    }
    free(out);
    return NULL;
}

/* head + 'name' (quotes doubled) + tail. */
static char* spliced(const char* head, size_t head_length, const char* name, const char* tail,
                     size_t tail_length) {
    char *out = malloc(head_length + 2 * strlen(name) + 2 + tail_length + 1), *o = out;
    if (!out) return NULL;
    memcpy(o, head, head_length);
    o += head_length;
    *o++ = '\'';
    for (; *name; ++name) {
        if (*name == '\'') *o++ = '\'';
        *o++ = *name;
    }
    *o++ = '\'';
    memcpy(o, tail, tail_length);
    o[tail_length] = 0;
    return out;
}

char* linux_create_database(const char* sql, size_t length) {
    const char *end, *literal, *after;
    char *name, *mapped, *out;
    if (!sql) return NULL;
    if (!length) length = strlen(sql);
    end = sql + length;
    literal = after_word(sql, end, "CREATE");
    if (!literal) return NULL;
    after = after_word(literal, end, "DATABASE");
    if (!after) after = after_word(literal, end, "SCHEMA");
    if (!after || after >= end || *after != '\'') return NULL;
    if (!(name = unquoted(after, end, &literal))) return NULL;
    mapped = converted(name);
    free(name);
    if (!mapped) return NULL;
    out = spliced(sql, after - sql, mapped, literal, end - literal);
    free(mapped);
    return out;
}
