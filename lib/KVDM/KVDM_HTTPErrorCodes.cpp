// The table of HTTP error codes: each code's reason phrase and a short explanation for the status
// description, and whether a later attempt may succeed.

#include "KVDM_DownloadTask_LibCurl.h"

namespace {

// Maps an HTTP response code to fixed text and a retry flag, through a constant table and one
// lookup that walks it from the top. The table is built at compile time, so a lookup works even
// while other files' static objects are being initialized. Nothing here changes at run time, so
// lookups need no lock and no set-up call. A record is filled by position as code, flag, text; the
// first two are both integers, so swapping them still compiles. Most texts put " - " between
// phrase and explanation, but 460, 463 and 464 have none, and 408, 429 and 503 contain a line
// break.
constexpr KVDM_HTTPErrorCodeRecordType HTTPErrorCodeTable[] = {
    {400, 0, "Bad Request - The server cannot process the request because of an apparent client error."},
    {401, 0, "Unauthorized - Authentication is required and has failed or has not been provided."},
    {402, 0, "Payment Required - The resource is available only after payment."},
    {403, 0, "Forbidden - The server understood the request but refuses to serve it."},
    {404, 0, "Not Found - The requested resource could not be found on the server."},
    {405, 0, "Method Not Allowed - The request method is not supported for the requested resource."},
    {406, 0, "Not Acceptable - The resource cannot be delivered in a form the request accepts."},
    {407, 0, "Proxy Authentication Required - The client must first authenticate itself with the proxy."},
    {408, 1,
     "Request Timeout - The server timed out waiting for the request.\nTrying again later may succeed."},
    {409, 0, "Conflict - The request conflicts with the current state of the resource."},
    {410, 0, "Gone - The resource is no longer available and will not be available again."},
    {411, 0, "Length Required - The request did not specify the length of its content."},
    {412, 0, "Precondition Failed - The server does not meet a precondition of the request."},
    {413, 0, "Payload Too Large - The request is larger than the server is willing to process."},
    {414, 0, "URI Too Long - The address is too long for the server to process."},
    {415, 0, "Unsupported Media Type - The request's content has a media type the server does not support."},
    {416, 0, "Range Not Satisfiable - The requested part of the resource cannot be supplied."},
    {417, 0, "Expectation Failed - The server cannot meet the requirements of the Expect header."},
    {418, 0, "I'm a teapot (RFC 2324, RFC 7168) - The server refuses to brew coffee."},
    {419, 1, "Page Expired (Laravel Framework) - The request's security token has expired."},
    {420, 0, "Method Failure (Spring Framework) - A request method failed on the server."},
    {421, 0, "Misdirected Request - The request went to a server that cannot produce a response."},
    {422, 0, "Unprocessable Content - The request was well formed but could not be followed."},
    {423, 0, "Locked (WebDAV; RFC 4918) - The resource being accessed is locked."},
    {424, 0, "Failed Dependency (WebDAV; RFC 4918) - The request depended on another request that failed."},
    {425, 0, "Too Early (RFC 8470) - The server will not process a request that might be replayed."},
    {426, 0, "Upgrade Required - The client should switch to a different protocol."},
    {428, 0, "Precondition Required (RFC 6585) - The server requires the request to be conditional."},
    {429, 1,
     "Too Many Requests (RFC 6585) - Too many requests were sent in a given time.\nTrying again later "
     "may succeed."},
    {431, 0, "Request Header Fields Too Large (RFC 6585) - The request's header fields are too large."},
    {440, 1, "Login Time-out - The client's session has expired and it must log in again."},
    {444, 1, "No Response - The server returned no information and closed the connection."},
    {449, 0, "Retry With - The server cannot honour the request without further information."},
    {450, 0,
     "Blocked by Windows Parental Controls (Microsoft) - Parental controls block access to the "
     "resource."},
    {451, 0, "Unavailable For Legal Reasons (RFC 7725) - The resource cannot be served for legal reasons."},
    {460, 1, "The client closed its connection to the load balancer before the idle time-out ended."},
    {463, 1, "The load balancer received a forwarding header listing more than 30 addresses."},
    {464, 0, "The protocol versions of the client and the origin server are incompatible."},
    {494, 0, "Request header too large - The request's header is larger than the server accepts."},
    {495, 0, "SSL Certificate Error - The client's certificate is invalid."},
    {496, 0, "SSL Certificate Required - The server requires a client certificate."},
    {497, 0, "HTTP Request Sent to HTTPS Port - A plain request was sent to a port that expects HTTPS."},
    {498, 0, "Invalid Token (Esri) - The token of the request has expired or is otherwise invalid."},
    {499, 1,
     "Client Closed Request, or Token Required (Esri) - The connection was closed before the server "
     "answered, or a token is required."},
    {500, 0, "Internal Server Error - The server met an unexpected condition."},
    {501, 0, "Not Implemented - The server does not support the functionality the request needs."},
    {502, 1, "Bad Gateway - The server, acting as a gateway, received an invalid response upstream."},
    {503, 1,
     "Service Unavailable - The server is overloaded or down for maintenance.\nTrying again later may "
     "succeed."},
    {504, 1, "Gateway Timeout - The server, acting as a gateway, did not get a timely response upstream."},
    {505, 0, "HTTP Version Not Supported - The server does not support the request's HTTP version."},
    {506, 0, "Variant Also Negotiates (RFC 2295) - The server's content negotiation is misconfigured."},
    {507, 0, "Insufficient Storage (WebDAV; RFC 4918) - The server cannot store what the request needs."},
    {508, 0, "Loop Detected (WebDAV; RFC 5842) - The server found an infinite loop while processing."},
    {509, 1, "Bandwidth Limit Exceeded (Apache Web Server/cPanel) - The site has used its bandwidth quota."},
    {510, 0, "Not Extended (RFC 2774) - The request needs further extensions for the server to fulfil it."},
    {511, 0, "Network Authentication Required (RFC 6585) - The client must authenticate to use the network."},
    {520, 0, "Web Server Returned an Unknown Error - The origin server returned an unexpected response."},
    {521, 1, "Web Server Is Down - The origin server refused the connection."},
    {522, 1, "Connection Timed Out - The connection to the origin server timed out."},
    {523, 0, "Origin Is Unreachable - The origin server could not be reached."},
    {524, 1, "A Timeout Occurred - The origin server did not answer in time."},
    {525, 0, "SSL Handshake Failed - The TLS handshake with the origin server failed."},
    {526, 0, "Invalid SSL Certificate - The origin server's certificate could not be validated."},
    {527, 0, "Railgun Error (obsolete) - The connection between the proxy and the origin was interrupted."},
    {529, 1, "Site is overloaded - The site cannot process the request at the moment."},
    {530, 0, "Site is frozen - The site has been frozen because of inactivity."},
    {561, 0, "Unauthorized - The load balancer's authentication refused the client."},
    {598, 1, "Network read timeout error - A proxy timed out reading from the network."},
    {599, 1, "Network Connect Timeout Error - A proxy timed out connecting to the network."},
    {604, 0, "Inaccessible Request (WebDAV; RFC 818) - The request cannot be served."},
    {605, 0, "Not Allowed (WebDAV; RFC 4271) - The request is not allowed."},
    {644, 0, "Request Deleted or Modified (WebDAV; RFC 6778) - The request was deleted or modified."},
};

} // namespace

// Hands out a pointer into the constant table itself, not a copy. It stays valid for the whole
// run, the caller must not free it, and two lookups of the same code give the same address. Any
// integer may be passed, zero and negative values included; a code without a record simply finds
// nothing. The flag in the record is specific to the code and does not follow from its hundred:
// 500 carries 0 while 502, 503 and 504 carry 1, and 404 carries 0 while 408 carries 1.
const KVDM_HTTPErrorCodeRecordType *KVDM_FindHTTPErrorCode(int32_t code) {
    // The loop variable has to be a reference: with a copy, the address returned below would point
    // to a local that is gone once the function ends. The scan compares for equality alone, so it
    // does not depend on the ascending order the records are kept in, and gaps between codes do no
    // harm. For 404 it passes 400, 401, 402 and 403 and returns the fifth record. For 427 it
    // passes 426 and 428 and runs on to the last record, 644, without a match. Were a code entered
    // twice, the upper record would win and the lower one would never be reached.
    for (const KVDM_HTTPErrorCodeRecordType &record : HTTPErrorCodeTable)
        if (record.Code == code)
            return &record;
    // Null says only that the table holds no text for the code, not that the exchange went well:
    // 200 and 304 end here, but so do 427 and 430, which lie inside the error range. A caller
    // therefore has to test the pointer before reading the text or the flag, and cannot use null
    // as a sign of success.
    return nullptr;
}
