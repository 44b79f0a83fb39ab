/*
 * Adapts the HTTP session and the API client to the function types the data code expects, and
 * hands them over at start-up. Both adapters are coroutines that turn the exceptions they know
 * into an error text in the result, so the data code needs none of the service's exception types.
 */
#include "service/ServiceTransports.h"

#include "service/HttpSession.h"
#include "service/MurvoAPIClient.h"
#include "service/ServiceAddress.h"

namespace murvo {

HttpGetFunction plainHttpGet(HttpSession& session) {
    return [&session](HttpGetRequest get) -> QCoro::Task<HttpGetResult> {
        HttpRequest request;
        request.method = "GET";
        request.url = std::move(get.url);
        request.headers = std::move(get.headers);
        // Zero or a negative timeout means the caller set none, and HttpRequest keeps its own
        // default.
        if (get.timeout.count() > 0) request.timeout = get.timeout;
        HttpGetResult result;
        try {
            HttpResponse response = co_await session.perform(std::move(request));
            result.reply = HttpGetReply{response.status, std::move(response.headers), std::move(response.body)};
        } catch (const HttpError& error) {
            result.error = error.localizedDescription();
        }
        co_return result;
    };
}

DailyUsageFetch dailyUsageFetch(MurvoAPIClient& client) {
    return [&client](QDateTime before, QTimeZone zone) -> QCoro::Task<DailyUsageResult> {
        DailyUsageResult result;
        // The three kinds cover an error from the client, a failed transfer and a body that does
        // not decode. An exception of another type still reaches whoever awaits the task.
        try {
            result.days = co_await client.fetchDailyUsage(std::move(before), std::move(zone));
        } catch (const MurvoAPIError& error) {
            result.error = error.localizedDescription();
        } catch (const HttpError& error) {
            result.error = error.localizedDescription();
        } catch (const DecodingError& error) {
            result.error = error.localizedDescription();
        }
        co_return result;
    };
}

void installServiceTransports(RemoteDictionaryManager& dictionary, QUrl baseURL, HttpSession& session,
                              MurvoAPIClient& client) {
    dictionary.setTransport(std::move(baseURL), plainHttpGet(session));
    UsageBackfill::setDefaultFetch(dailyUsageFetch(client));
}

void installServiceTransports() {
    // The address is chosen at this moment and passed as a value, so a later change of the
    // environment does not reach the dictionary through it.
    installServiceTransports(RemoteDictionaryManager::shared(), apiBaseURL(), HttpSession::shared(),
                             MurvoAPIClient::shared());
}

}  // namespace murvo
