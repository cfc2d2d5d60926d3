/*
 * Maps a libcurl result code to the short text a failed transfer reports. Several codes share one
 * text, so the code cannot be recovered from it.
 */
#include "platform/net/CurlErrors.h"

#include "engine/net/HttpTransport.h"

namespace Engine::Net {

std::string CurlErrorText(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        // Success has no text, so an empty result means there was no error.
        return {};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
        return "Cannot connect to destination host";
    case CURLE_OPERATION_TIMEDOUT:
        return "Request timeout";
    case CURLE_SSL_CONNECT_ERROR:
        return "Unable to complete SSL connection";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        return "SSL CA certificate error";
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return "Failed to receive data";
    case CURLE_SEND_ERROR:
        return "Failed to transmit data";
    case CURLE_GOT_NOTHING:
        return "Received no data in response";
    case CURLE_TOO_MANY_REDIRECTS:
        return "Redirect limit exceeded";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "Unsupported Protocol";
    case CURLE_URL_MALFORMAT:
        return "Malformed URL";
    case CURLE_ABORTED_BY_CALLBACK:
        return "Request aborted";
    case CURLE_OUT_OF_MEMORY:
        return "Out of memory";
    case CURLE_FILESIZE_EXCEEDED:
        // The same constant CurlWorker reports when its own byte count passes the limit, so both
        // ways of exceeding it read alike.
        return BodyTooLargeError;
    default:
        // Codes without a case end here, CURLE_WRITE_ERROR among them.
        return "Unknown Error";
    }
}

} // namespace Engine::Net
