#pragma once

#include "data/RemoteDictionaryManager.h"
#include "data/UsageBackfill.h"

#include <QUrl>

namespace murvo {

class HttpSession;
class MurvoAPIClient;

// The data code's service requests, which it takes as injected functions so that it does not
// depend on the service client, made real here.

// A plain GET over `session`: only the request's own headers go out (no token, no device
// headers), any status comes back as a reply, and a transport failure comes back as the
// result's error. `session` must outlive the function.
HttpGetFunction plainHttpGet(HttpSession& session);

// The daily totals through `client`: its errors (status, decoding, transport) come back as the
// result's error text rather than thrown. `client` must outlive the function.
DailyUsageFetch dailyUsageFetch(MurvoAPIClient& client);

// Gives `dictionary` the service base address and a plain GET over `session`, and makes the
// usage backfill ask `client` for the daily totals. The start-up code calls it once, before the
// first dictionary refresh and the first sign-in.
void installServiceTransports(RemoteDictionaryManager& dictionary, QUrl baseURL, HttpSession& session,
                              MurvoAPIClient& client);
// The same over the program's shared instances and the configured base address.
void installServiceTransports();

}  // namespace murvo
