#pragma once

// How the message endpoint is reached. The update endpoint is always HTTPS.
enum class Transport { Http, Https };
