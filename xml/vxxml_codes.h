/* The XML library's error codes, one line per code: E(code, NAME, text).
   The enum below and the error table (vxxml_error_table.cpp) are both
   generated from this list, so a code, its name and its message cannot
   drift apart. A code is the row of its message in the table. */
#ifndef VXXML_CODES_H
#define VXXML_CODES_H

#define VXXML_ERRORS(E)                                                                            \
    E(0, NONE, "NULL")                                                                             \
    E(1, ACTION_NOT_FINISHED, "Action not finish")                                                 \
    E(2, ACTION_NOT_VALID, "Action not valid")                                                     \
    E(3, INDEX_NOT_FOUND, "Index not found")                                                       \
    E(4, INDEX_NOT_VALID, "Index not valid")                                                       \
    E(5, MEMORY_NOT_FOUND, "Memory not found")                                                     \
    E(6, FILE_OPEN, "File open failure")                                                           \
    E(7, FILE_WRITE, "File write failure")                                                         \
    E(8, FILE_READ, "File read failure")                                                           \
    E(9, FILE_CLOSE, "File close failure")                                                         \
    E(10, FILE_NOT_FOUND, "File not found")                                                        \
    E(11, FILE_NOT_VALID, "File not valid")                                                        \
    E(12, FILE_TOO_BIG, "File size >= buffer_size_max")                                            \
    E(13, IP_NOT_VALID, "IP not valid")                                                            \
    E(14, IP_PORT_NOT_FOUND, "IP:PORT not found")                                                  \
    E(15, IP_PORT_IN_USE, "IP:PORT already use")                                                   \
    E(16, ID_NOT_FOUND, "ID not found")                                                            \
    E(17, ID_IN_USE, "ID already use")                                                             \
    E(18, ID_RANGE, "ID >= VXXML_ID_COUNT_MAX")                                                    \
    E(19, TIMEOUT, "Timeout")                                                                      \
    E(20, SEM_INIT, "Semaphore init failed")                                                       \
    E(21, SEM_POST, "Semaphore post failed")                                                       \
    E(22, SEM_WAIT, "Semaphore wait failed")                                                       \
    E(23, MUTEX_INIT, "Mutex init failed")                                                         \
    E(24, MUTEX_LOCK, "Mutex lock failed")                                                         \
    E(25, MUTEX_UNLOCK, "Mutex unlock failed")                                                     \
    E(26, SOCKET_INIT, "Socket init failed")                                                       \
    E(27, SOCKET_CREATE, "Socket create failed")                                                   \
    E(28, SOCKET_CONNECT, "Socket connect failure")                                                \
    E(29, SOCKET_NONBLOCK, "Socket nonblock setup failed")                                         \
    E(30, SELECT_WRITE, "Socket select write failure")                                             \
    E(31, SELECT_READ, "Socket select read failure")                                               \
    E(32, SELECT, "Socket select failure")                                                         \
    E(33, SELECT_TIMEOUT, "Socket select timeout")                                                 \
    E(34, RECV, "Recv failed")                                                                     \
    E(35, SEND, "Send failed")                                                                     \
    E(36, THREAD0_NOT_EXIT, "Thread 0 not exit")                                                   \
    E(37, THREAD0_CREATE, "Thread 0 creation failed")                                              \
    E(38, THREAD_CREATE, "Thread creation failed")                                                 \
    E(39, THREAD_NOT_EXIT, "Thread not exit")                                                      \
    E(40, THREAD_NOT_RUN, "Thread not run")                                                        \
    E(41, MODULES_FULL, "Count modules = VX*_MODULES_MAX")                                         \
    E(42, PASSWORD_TOO_LONG, "p_password >= AUTHENTICATE_MAX")                                     \
    E(43, USER_TOO_LONG, "p_user >= AUTHENTICATE_MAX")                                             \
    E(44, PARSER_CREATE, "Create XML parser failure")                                              \
    E(45, XML_NOT_VALID, "XML file not valid")                                                     \
    E(46, HTTP_NOT_FOUND, "HTTP not found")                                                        \
    E(47, HTTP_400, "HTTP: Bad Request")                                                           \
    E(48, HTTP_401, "HTTP: Unauthorized")                                                          \
    E(49, HTTP_402, "HTTP: Payment Required")                                                      \
    E(50, HTTP_403, "HTTP: Forbidden")                                                             \
    E(51, HTTP_404, "HTTP: Not Found")                                                             \
    E(52, HTTP_405, "HTTP: Method Not Allowed")                                                    \
    E(53, HTTP_406, "HTTP: Not Acceptable")                                                        \
    E(54, HTTP_407, "HTTP: Proxy Authentication Required")                                         \
    E(55, HTTP_408, "HTTP: Request Timeout")                                                       \
    E(56, HTTP_409, "HTTP: Conflict")                                                              \
    E(57, HTTP_410, "HTTP: Gone")                                                                  \
    E(58, HTTP_411, "HTTP: Length Required")                                                       \
    E(59, HTTP_412, "HTTP: Precondition Failed")                                                   \
    E(60, HTTP_413, "HTTP: Request Entity Too Large")                                              \
    E(61, HTTP_414, "HTTP: Request-URI Too Long")                                                  \
    E(62, HTTP_415, "HTTP: Unsupported Media Type")                                                \
    E(63, HTTP_416, "HTTP: Requested Range Not Satisfiable")                                       \
    E(64, HTTP_417, "HTTP: Expectation Failed")                                                    \
    E(65, HTTP_500, "HTTP: Internal Server Error")                                                 \
    E(66, HTTP_501, "HTTP: Not Implemented")                                                       \
    E(67, HTTP_502, "HTTP: Bad Gateway")                                                           \
    E(68, HTTP_503, "HTTP: Service Unavailable")                                                   \
    E(69, HTTP_504, "HTTP: Gateway Timeout")                                                       \
    E(70, HTTP_505, "HTTP Version Not Supported")                                                  \
    E(71, HTTP_UNKNOWN, "HTTP unknown")                                                            \
    E(72, NUMBER_RANGE, "Number not in range")                                                     \
    E(73, UNKNOWN_VALUE, "Unknown value")                                                          \
    E(74, NO_DATA, "No data")                                                                      \
    E(75, BUFFER_FULL, "Buffer is full")                                                           \
    E(76, CHECKSUM, "Checksum is failure")                                                         \
    E(77, PAGE_MEMORY, "Memory for page not alloc")                                                \
    E(78, BUFFER_MEMORY, "Memory for buffer not alloc")                                            \
    E(79, TEA_AUTH, "TEA authorization failure")                                                   \
    E(80, MODULE_IN_USE, "Modul use more somewhere")                                               \
    E(81, LENGTH_TOO_BIG, "Length > LENGTH_MAX")                                                   \
    E(82, SOCKET_REUSEADDR, "Socket reuseaddr setup failed")                                       \
    E(83, SOCKET_SNDBUF, "Socket sndbuf setup failed")                                             \
    E(84, SOCKET_MAXSEG, "Socket maxseg setup failed")                                             \
    E(85, NULL_POINTER, "Assert: Pointer is NULL")                                                 \
    E(86, SERVER_CREATE, "Server create failed")                                                   \
    E(87, CLIENT_CONNECT, "Client connect failed")                                                 \
    E(88, SOCKET_LINGER, "Socket linger setup failed")                                             \
    E(89, RESOLVE, "Resolve address failed")

/* VXXML_E_<NAME> = code. */
#define VXXML_CODE_ENUM(code, name, text) VXXML_E_##name = code,
enum vxxml_code { VXXML_ERRORS(VXXML_CODE_ENUM) };
#undef VXXML_CODE_ENUM

#endif
