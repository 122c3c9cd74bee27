/* Database names as a Windows program writes them, made into names the Linux client opens. */
#ifndef WINE_FBCLIENT_NAMES_H
#define WINE_FBCLIENT_NAMES_H

#include <stddef.h>

/* The Linux form of a database name of `length` bytes (0: up to the terminating zero), or
   NULL when the name stays as it is. The caller frees the result with free(). */
char* linux_database_name(const char* name, size_t length);

/* The statement with the file name of a CREATE DATABASE in its Linux form, or NULL when the
   statement is not one or its name stays. The caller frees the result with free(). */
char* linux_create_database(const char* sql, size_t length);

/* The Unix path of a Windows folder or file path, or NULL when it has none. The caller frees
   the result with free(). */
char* linux_folder_name(const char* path);

#endif
