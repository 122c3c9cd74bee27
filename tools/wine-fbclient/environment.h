/* Firebird's settings in the environment, from the Windows side to the Linux one. */
#ifndef WINE_FBCLIENT_ENVIRONMENT_H
#define WINE_FBCLIENT_ENVIRONMENT_H

void copy_firebird_environment(void);

#endif
