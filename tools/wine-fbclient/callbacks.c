/* Test equipment, never shipped: part of the Wine-side fbclient.dll (see forward.c).

   The Linux client calls back with Linux's calling convention, and event notices come on a
   thread of its own that Wine does not know: Windows code run there has no thread block. So
   each Windows callback is wrapped, and event notices are handed to a Wine thread. */

#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <windows.h>

#include "client.h"

typedef int(WINAPI* windows_shutdown_callback)(int reason, int mask, void* arg);
typedef void(WINAPI* windows_event_callback)(void* arg, unsigned short length,
                                             const unsigned char* updated);

typedef struct {
    windows_shutdown_callback callback;
    void* arg;
} shutdown_registration;

/* Asked on the thread that shuts the client down (a signal's own thread included): the
   program's callbacks decide from their arguments alone. */
static int shutdown_trampoline(int reason, int mask, void* arg) {
    shutdown_registration* registration = arg;
    return registration->callback(reason, mask, registration->arg);
}

status_t WINAPI win_fb_shutdown_callback(status_t* status, windows_shutdown_callback callback,
                                         int mask, void* arg) {
    shutdown_registration* registration = malloc(sizeof *registration);
    if (!registration) return fb_shutdown_callback(status, NULL, mask, arg);
    registration->callback = callback;
    registration->arg = arg;
    return fb_shutdown_callback(status, callback ? shutdown_trampoline : NULL, mask, registration);
}

typedef struct {
    windows_event_callback callback;
    void* arg;
    unsigned short length;
    unsigned char* updated;
} event_notice;

static int notices[2] = {-1, -1};

static DWORD WINAPI deliver_notices(void* unused) {
    event_notice* notice;
    (void)unused;
    while (read(notices[0], &notice, sizeof notice) == sizeof notice) {
        notice->callback(notice->arg, notice->length, notice->updated);
        free(notice->updated);
        free(notice);
    }
    return 0;
}

static int start_delivery(void) {
    static CRITICAL_SECTION guard;
    static LONG guard_ready;
    HANDLE thread;
    if (InterlockedCompareExchange(&guard_ready, 1, 0) == 0) InitializeCriticalSection(&guard);
    EnterCriticalSection(&guard);
    if (notices[0] < 0 && pipe(notices) == 0) {
        thread = CreateThread(NULL, 0, deliver_notices, NULL, 0, NULL);
        if (thread) CloseHandle(thread);
    }
    LeaveCriticalSection(&guard);
    return notices[1] >= 0;
}

/* On the Linux client's thread: copy what it lends and pass it on. The client asks once for
   each isc_que_events, so the notice carries the registration away with it. */
static void event_trampoline(void* arg, unsigned short length, const unsigned char* updated) {
    event_notice* notice = arg;
    notice->length = length;
    notice->updated = malloc(length ? length : 1);
    if (notice->updated && updated) memcpy(notice->updated, updated, length);
    if (write(notices[1], &notice, sizeof notice) != sizeof notice) {
        free(notice->updated);
        free(notice);
    }
}

status_t WINAPI win_isc_que_events(status_t* status, api_handle* database, isc_long* id,
                                   short length, const unsigned char* events,
                                   windows_event_callback callback, void* arg) {
    event_notice* notice = calloc(1, sizeof *notice);
    status_t result;
    if (!notice || !start_delivery()) {
        free(notice);
        return isc_que_events(status, database, id, length, events, NULL, NULL);
    }
    notice->callback = callback;
    notice->arg = arg;
    result = isc_que_events(status, database, id, length, events, event_trampoline, notice);
    if (result) free(notice);
    return result;
}
