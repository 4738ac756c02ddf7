/* The messages the UDP library writes into the sdk_desc of its last-error
   record; a caller that acts on a refusal compares against these. */
#ifndef VXUDPS_MESSAGES_H
#define VXUDPS_MESSAGES_H

/* Refusals (sys_code 0). */
#define VXUDPS_MSG_NULL_POINTER "Assert: Pointer is NULL"
#define VXUDPS_MSG_ACTION_NOT_SUCCESS "Action not success"
#define VXUDPS_MSG_INIT_ALREADY_RUN "Init already run"
#define VXUDPS_MSG_SEARCH_ALREADY_RUN "Search already run"
#define VXUDPS_MSG_SETUP_ALREADY_RUN "Setup already run"

/* Failures (sys_code: the system's error number; "Thread create failed"
   is recorded as a refusal). The messages of the name exchange over HTTP
   ("Socket connect failure", "Socket timeout", "XML file not found", ...)
   and "Count modules >= MAX_MODULES" do not fail the search or setup they
   belong to; they stay in the record as its last message. */
#define VXUDPS_MSG_THREAD_CREATE "Thread create failed"
#define VXUDPS_MSG_SEM_INIT "Semaphore init failed"
#define VXUDPS_MSG_SEM_POST "Semaphore post failed"
#define VXUDPS_MSG_SEM_WAIT "Semaphore wait failed"
#define VXUDPS_MSG_SOCKET_INIT "Init socket failed"
#define VXUDPS_MSG_SOCKET_CREATE "Create socket failed"
#define VXUDPS_MSG_SOCKET_OPTION "Socket option setup failed"
#define VXUDPS_MSG_BIND "Bind socket failed"
#define VXUDPS_MSG_SOCKET_NONBLOCK "Socket nonblock setup failed"
#define VXUDPS_MSG_CONNECT_MODULE "Connect module failed"
#define VXUDPS_MSG_SOCKET_CONNECT "Socket connect failure"
#define VXUDPS_MSG_SELECT_WRITE "Socket select write failure"
#define VXUDPS_MSG_SELECT "Select failed"
#define VXUDPS_MSG_SOCKET_TIMEOUT "Socket timeout"
#define VXUDPS_MSG_SEND "Send failed"
#define VXUDPS_MSG_SENDTO "Sendto failed"
#define VXUDPS_MSG_RECV "Recv failed"
#define VXUDPS_MSG_XML_TOO_BIG "XML file size >= UDPS_XML_FILE_SIZE"
#define VXUDPS_MSG_XML_NOT_FOUND "XML file not found"
#define VXUDPS_MSG_NAME_NOT_FOUND "DeviceName not found"
#define VXUDPS_MSG_NAME_NOT_SUPPORTED "This device 'set name via xml' not support"
#define VXUDPS_MSG_MODULES_FULL "Count modules >= MAX_MODULES"
#define VXUDPS_MSG_MODULE_NOT_EXIST "Module not exist"

#endif
