#pragma once

// Kind of message; it becomes the request's "msgtype".
enum class MessageType { Text, Flash, Fax };
