/* The element lists of the two device documents, one line per element path:
   S(id, path, limit) for a single field, L(id, path, limit, list, capacity)
   for a member of a repeated "Entry" list. The structures, the element
   tables and the serialiser are all generated from these lists, so the
   field order, the widths (limit + 1) and the table order cannot drift. */
#ifndef VXXML_FIELDS_H
#define VXXML_FIELDS_H

/* values.xml: 45 elements. */
#define VXXML_VALUES_ELEMENTS(S, L)                                                                \
    S(0, Root_Agent_Version, 11)                                                                   \
    S(1, Root_Agent_XmlVer, 11)                                                                    \
    S(2, Root_Agent_DeviceName, 51)                                                                \
    S(3, Root_Agent_Model, 7)                                                                      \
    S(4, Root_Agent_VendorID, 11)                                                                  \
    S(5, Root_Agent_MAC, 19)                                                                       \
    S(6, Root_Agent_Title, 151)                                                                    \
    S(7, Root_Agent_Contact, 151)                                                                  \
    S(8, Root_TemperRange_Min, 7)                                                                  \
    S(9, Root_TemperRange_Max, 7)                                                                  \
    L(10, Root_BinaryInSet_Entry_ID, 11, BinaryInSet, 64)                                          \
    L(11, Root_BinaryInSet_Entry_Name, 51, BinaryInSet, 64)                                        \
    L(12, Root_BinaryInSet_Entry_Value, 7, BinaryInSet, 64)                                        \
    L(13, Root_BinaryInSet_Entry_AlarmState, 3, BinaryInSet, 64)                                   \
    L(14, Root_BinaryInSet_Entry_Alarm, 51, BinaryInSet, 64)                                       \
    L(15, Root_BinaryInSet_Entry_State, 3, BinaryInSet, 64)                                        \
    L(16, Root_BinaryInSet_Entry_Cnt, 51, BinaryInSet, 64)                                         \
    L(17, Root_BinaryInSet_Entry_Color, 3, BinaryInSet, 64)                                        \
    L(18, Root_BinaryInSet_Entry_SNMPTrap, 3, BinaryInSet, 64)                                     \
    L(19, Root_BinaryInSet_Entry_EmailSMS, 3, BinaryInSet, 64)                                     \
    L(20, Root_BinaryInSet_Entry_Idx, 3, BinaryInSet, 64)                                          \
    S(21, Root_BinaryInSet_AlarmAction, 51)                                                        \
    L(22, Root_BinaryOutSet_Entry_ID, 11, BinaryOutSet, 64)                                        \
    L(23, Root_BinaryOutSet_Entry_Name, 51, BinaryOutSet, 64)                                      \
    L(24, Root_BinaryOutSet_Entry_Type, 3, BinaryOutSet, 64)                                       \
    L(25, Root_BinaryOutSet_Entry_Value, 7, BinaryOutSet, 64)                                      \
    L(26, Root_BinaryOutSet_Entry_Mode, 51, BinaryOutSet, 64)                                      \
    L(27, Root_BinaryOutSet_Entry_CondInputID, 51, BinaryOutSet, 64)                               \
    L(28, Root_BinaryOutSet_Entry_Trigger, 51, BinaryOutSet, 64)                                   \
    L(29, Root_BinaryOutSet_Entry_Idx, 3, BinaryOutSet, 64)                                        \
    L(30, Root_SenSet_Entry_Name, 51, SenSet, 42)                                                  \
    L(31, Root_SenSet_Entry_ID, 11, SenSet, 42)                                                    \
    L(32, Root_SenSet_Entry_Units, 7, SenSet, 42)                                                  \
    L(33, Root_SenSet_Entry_Value, 7, SenSet, 42)                                                  \
    L(34, Root_SenSet_Entry_Min, 7, SenSet, 42)                                                    \
    L(35, Root_SenSet_Entry_Max, 7, SenSet, 42)                                                    \
    L(36, Root_SenSet_Entry_Hyst, 7, SenSet, 42)                                                   \
    L(37, Root_SenSet_Entry_SNMPTrap, 3, SenSet, 42)                                               \
    L(38, Root_SenSet_Entry_EmailSMS, 3, SenSet, 42)                                               \
    L(39, Root_SenSet_Entry_Color, 3, SenSet, 42)                                                  \
    L(40, Root_SenSet_Entry_State, 3, SenSet, 42)                                                  \
    L(41, Root_SenSet_Entry_Calib, 7, SenSet, 42)                                                  \
    L(42, Root_SenSet_Entry_Idx, 3, SenSet, 42)                                                    \
    S(43, Root_Time_Date, 19)                                                                      \
    S(44, Root_Time_Time, 19)

/* setup.xml: 160 elements. */
#define VXXML_SETUP_ELEMENTS(S, L)                                                                 \
    S(0, Root_Agent_Version, 11)                                                                   \
    S(1, Root_Agent_XmlVer, 11)                                                                    \
    S(2, Root_Agent_DeviceName, 51)                                                                \
    S(3, Root_Agent_Model, 7)                                                                      \
    S(4, Root_Agent_VendorID, 11)                                                                  \
    S(5, Root_Agent_MAC, 19)                                                                       \
    S(6, Root_Agent_Title, 151)                                                                    \
    S(7, Root_Agent_Contact, 151)                                                                  \
    S(8, Root_Status_NtpState, 51)                                                                 \
    S(9, Root_TemperRange_Min, 7)                                                                  \
    S(10, Root_TemperRange_Max, 7)                                                                 \
    L(11, Root_BinaryInSet_Entry_ID, 11, BinaryInSet, 64)                                          \
    L(12, Root_BinaryInSet_Entry_Name, 51, BinaryInSet, 64)                                        \
    L(13, Root_BinaryInSet_Entry_NameOpen, 51, BinaryInSet, 64)                                    \
    L(14, Root_BinaryInSet_Entry_NameClose, 51, BinaryInSet, 64)                                   \
    L(15, Root_BinaryInSet_Entry_Cnt, 51, BinaryInSet, 64)                                         \
    L(16, Root_BinaryInSet_Entry_Value, 7, BinaryInSet, 64)                                        \
    L(17, Root_BinaryInSet_Entry_AlarmState, 3, BinaryInSet, 64)                                   \
    L(18, Root_BinaryInSet_Entry_Alarm, 51, BinaryInSet, 64)                                       \
    L(19, Root_BinaryInSet_Entry_Color, 3, BinaryInSet, 64)                                        \
    L(20, Root_BinaryInSet_Entry_State, 3, BinaryInSet, 64)                                        \
    L(21, Root_BinaryInSet_Entry_Mask1, 51, BinaryInSet, 64)                                       \
    L(22, Root_BinaryInSet_Entry_Mask2, 51, BinaryInSet, 64)                                       \
    L(23, Root_BinaryInSet_Entry_Dest_Snmp1, 51, BinaryInSet, 64)                                  \
    L(24, Root_BinaryInSet_Entry_Dest_Snmp2, 51, BinaryInSet, 64)                                  \
    L(25, Root_BinaryInSet_Entry_Dest_Snmp3, 51, BinaryInSet, 64)                                  \
    L(26, Root_BinaryInSet_Entry_Dest_Snmp4, 51, BinaryInSet, 64)                                  \
    L(27, Root_BinaryInSet_Entry_Dest_Mail1, 51, BinaryInSet, 64)                                  \
    L(28, Root_BinaryInSet_Entry_Dest_Mail2, 51, BinaryInSet, 64)                                  \
    L(29, Root_BinaryInSet_Entry_Dest_Delay, 51, BinaryInSet, 64)                                  \
    L(30, Root_BinaryInSet_Entry_Dest_E, 3, BinaryInSet, 64)                                       \
    L(31, Root_BinaryInSet_Entry_SNMPTrap, 3, BinaryInSet, 64)                                     \
    L(32, Root_BinaryInSet_Entry_EmailSMS, 3, BinaryInSet, 64)                                     \
    L(33, Root_BinaryInSet_Entry_Idx, 3, BinaryInSet, 64)                                          \
    S(34, Root_BinaryInSet_AlarmAction, 51)                                                        \
    L(35, Root_BinaryOutSet_Entry_ID, 11, BinaryOutSet, 64)                                        \
    L(36, Root_BinaryOutSet_Entry_Name, 51, BinaryOutSet, 64)                                      \
    L(37, Root_BinaryOutSet_Entry_NameOpen, 51, BinaryOutSet, 64)                                  \
    L(38, Root_BinaryOutSet_Entry_NameClose, 51, BinaryOutSet, 64)                                 \
    L(39, Root_BinaryOutSet_Entry_Value, 7, BinaryOutSet, 64)                                      \
    L(40, Root_BinaryOutSet_Entry_Type, 3, BinaryOutSet, 64)                                       \
    L(41, Root_BinaryOutSet_Entry_Mode, 51, BinaryOutSet, 64)                                      \
    L(42, Root_BinaryOutSet_Entry_CondInputID, 51, BinaryOutSet, 64)                               \
    L(43, Root_BinaryOutSet_Entry_Trigger, 51, BinaryOutSet, 64)                                   \
    L(44, Root_BinaryOutSet_Entry_Idx, 3, BinaryOutSet, 64)                                        \
    L(45, Root_SenSet_Entry_Name, 51, SenSet, 42)                                                  \
    L(46, Root_SenSet_Entry_ID, 11, SenSet, 42)                                                    \
    L(47, Root_SenSet_Entry_Units, 7, SenSet, 42)                                                  \
    L(48, Root_SenSet_Entry_Min, 7, SenSet, 42)                                                    \
    L(49, Root_SenSet_Entry_Max, 7, SenSet, 42)                                                    \
    L(50, Root_SenSet_Entry_Hyst, 7, SenSet, 42)                                                   \
    L(51, Root_SenSet_Entry_E, 3, SenSet, 42)                                                      \
    L(52, Root_SenSet_Entry_Value, 7, SenSet, 42)                                                  \
    L(53, Root_SenSet_Entry_SNMPTrap, 3, SenSet, 42)                                               \
    L(54, Root_SenSet_Entry_EmailSMS, 3, SenSet, 42)                                               \
    L(55, Root_SenSet_Entry_Color, 3, SenSet, 42)                                                  \
    L(56, Root_SenSet_Entry_State, 3, SenSet, 42)                                                  \
    L(57, Root_SenSet_Entry_Calib, 7, SenSet, 42)                                                  \
    L(58, Root_SenSet_Entry_Dest_Snmp1, 51, SenSet, 42)                                            \
    L(59, Root_SenSet_Entry_Dest_Snmp2, 51, SenSet, 42)                                            \
    L(60, Root_SenSet_Entry_Dest_Snmp3, 51, SenSet, 42)                                            \
    L(61, Root_SenSet_Entry_Dest_Snmp4, 51, SenSet, 42)                                            \
    L(62, Root_SenSet_Entry_Dest_Mail1, 51, SenSet, 42)                                            \
    L(63, Root_SenSet_Entry_Dest_Mail2, 51, SenSet, 42)                                            \
    L(64, Root_SenSet_Entry_Dest_Delay, 51, SenSet, 42)                                            \
    L(65, Root_SenSet_Entry_Dest_E, 3, SenSet, 42)                                                 \
    L(66, Root_SenSet_Entry_Idx, 3, SenSet, 42)                                                    \
    L(67, Root_TempRangeSet_Entry_Min, 7, TempRangeSet, 42)                                        \
    L(68, Root_TempRangeSet_Entry_Max, 7, TempRangeSet, 42)                                        \
    L(69, Root_TempRangeSet_Entry_Alarm, 51, TempRangeSet, 42)                                     \
    L(70, Root_TempRangeSet_Entry_Idx, 3, TempRangeSet, 42)                                        \
    S(71, Root_AlarmSet_Subj, 51)                                                                  \
    S(72, Root_AlarmSet_Body, 51)                                                                  \
    L(73, Root_GroupSet_Entry_Name, 51, GroupSet, 42)                                              \
    L(74, Root_GroupSet_Entry_Out, 51, GroupSet, 42)                                               \
    L(75, Root_GroupSet_Entry_OutState, 51, GroupSet, 42)                                          \
    L(76, Root_GroupSet_Entry_Alarm_Subj, 51, GroupSet, 42)                                        \
    L(77, Root_GroupSet_Entry_Alarm_Body, 51, GroupSet, 42)                                        \
    L(78, Root_GroupSet_Entry_Dest_Snmp1, 51, GroupSet, 42)                                        \
    L(79, Root_GroupSet_Entry_Dest_Snmp2, 51, GroupSet, 42)                                        \
    L(80, Root_GroupSet_Entry_Dest_Snmp3, 51, GroupSet, 42)                                        \
    L(81, Root_GroupSet_Entry_Dest_Snmp4, 51, GroupSet, 42)                                        \
    L(82, Root_GroupSet_Entry_Dest_Mail1, 51, GroupSet, 42)                                        \
    L(83, Root_GroupSet_Entry_Dest_Mail2, 51, GroupSet, 42)                                        \
    L(84, Root_GroupSet_Entry_Dest_Delay, 51, GroupSet, 42)                                        \
    L(85, Root_GroupSet_Entry_Dest_E, 3, GroupSet, 42)                                             \
    L(86, Root_GroupSet_Entry_Idx, 3, GroupSet, 42)                                                \
    L(87, Root_SnmpTraps_Entry_Community, 51, SnmpTraps, 4)                                        \
    L(88, Root_SnmpTraps_Entry_IPaddr, 19, SnmpTraps, 4)                                           \
    L(89, Root_SnmpTraps_Entry_Port, 7, SnmpTraps, 4)                                              \
    L(90, Root_SnmpTraps_Entry_E, 3, SnmpTraps, 4)                                                 \
    L(91, Root_SnmpTraps_Entry_Idx, 3, SnmpTraps, 4)                                               \
    L(92, Root_MailDest_Entry_To, 51, MailDest, 4)                                                 \
    L(93, Root_MailDest_Entry_Cc, 51, MailDest, 4)                                                 \
    L(94, Root_MailDest_Entry_E, 3, MailDest, 4)                                                   \
    L(95, Root_MailDest_Entry_Idx, 3, MailDest, 4)                                                 \
    S(96, Root_Counters_E, 3)                                                                      \
    S(97, Root_Counters_Int, 51)                                                                   \
    S(98, Root_BinSetG_AlarmDest, 3)                                                               \
    S(99, Root_Global_Units, 7)                                                                    \
    S(100, Root_Global_Logo, 51)                                                                   \
    S(101, Root_Global_VXSec, 19)                                                                  \
    S(102, Root_Global_AlarmDelay, 51)                                                             \
    S(103, Root_Network_Name, 51)                                                                  \
    S(104, Root_Network_IPAddr, 19)                                                                \
    S(105, Root_Network_Submask, 19)                                                               \
    S(106, Root_Network_Gateway, 19)                                                               \
    S(107, Root_Network_HTTPport, 7)                                                               \
    S(108, Root_Network_TelnetPort, 7)                                                             \
    S(109, Root_Network_SNMPPort, 7)                                                               \
    S(110, Root_Network_DNSPrimary, 19)                                                            \
    S(111, Root_Network_DNSSecondary, 19)                                                          \
    S(112, Root_Network_DHCP, 51)                                                                  \
    S(113, Root_Email_Server, 51)                                                                  \
    S(114, Root_Email_Port, 7)                                                                     \
    S(115, Root_Email_From, 51)                                                                    \
    S(116, Root_Email_To, 51)                                                                      \
    S(117, Root_Email_Subject, 51)                                                                 \
    S(118, Root_Email_Auth, 3)                                                                     \
    S(119, Root_Email_Name, 51)                                                                    \
    S(120, Root_Email_Pswd, 51)                                                                    \
    S(121, Root_Email_State, 3)                                                                    \
    S(122, Root_Email_Message, 151)                                                                \
    S(123, Root_Time_SNTPServer, 51)                                                               \
    S(124, Root_Time_TimeShift, 7)                                                                 \
    S(125, Root_Time_Date, 19)                                                                     \
    S(126, Root_Time_Time, 19)                                                                     \
    S(127, Root_Time_Port, 7)                                                                      \
    S(128, Root_Time_Period, 51)                                                                   \
    S(129, Root_SMS_E, 3)                                                                          \
    S(130, Root_SMS_Module, 51)                                                                    \
    S(131, Root_SMS_CenterNmr, 51)                                                                 \
    S(132, Root_SMS_Recp1, 51)                                                                     \
    S(133, Root_SMS_Recp2, 51)                                                                     \
    S(134, Root_SMS_RingOut, 51)                                                                   \
    S(135, Root_SMS_State, 3)                                                                      \
    S(136, Root_SMS_Message, 151)                                                                  \
    S(137, Root_DataLogger_StorePeriod, 51)                                                        \
    S(138, Root_DataLogger_LogCapacity, 51)                                                        \
    S(139, Root_DataLogger_LogBins, 51)                                                            \
    S(140, Root_DataLogger_Report_E, 3)                                                            \
    S(141, Root_DataLogger_Report_To, 51)                                                          \
    S(142, Root_DataLogger_Report_Period, 51)                                                      \
    S(143, Root_DataLogger_Report_Erase, 51)                                                       \
    S(144, Root_HTTPIPFilter_IPAddr, 19)                                                           \
    S(145, Root_HTTPIPFilter_Mask, 19)                                                             \
    S(146, Root_SNMPIPFilter_IPAddr, 19)                                                           \
    S(147, Root_SNMPIPFilter_Mask, 19)                                                             \
    L(148, Root_SnmpAccess_Entry_Community, 51, SnmpAccess, 2)                                     \
    L(149, Root_SnmpAccess_Entry_R, 3, SnmpAccess, 2)                                              \
    L(150, Root_SnmpAccess_Entry_W, 3, SnmpAccess, 2)                                              \
    L(151, Root_SnmpAccess_Entry_E, 3, SnmpAccess, 2)                                              \
    L(152, Root_SnmpAccess_Entry_Idx, 3, SnmpAccess, 2)                                            \
    S(153, Root_MIBIISysGroup_SysContact, 51)                                                      \
    S(154, Root_MIBIISysGroup_SysName, 51)                                                         \
    S(155, Root_MIBIISysGroup_SysLocation, 51)                                                     \
    L(156, Root_User_Entry_Name, 51, User, 2)                                                      \
    L(157, Root_User_Entry_Pswd, 51, User, 2)                                                      \
    L(158, Root_User_Entry_Idx, 3, User, 2)                                                        \
    S(159, Root_Info, 3)

/* The lists of each document: C(name, capacity), in count-field order. */
#define VXXML_VALUES_LISTS(C) C(BinaryInSet, 64) C(BinaryOutSet, 64) C(SenSet, 42)

#define VXXML_SETUP_LISTS(C)                                                                       \
    C(BinaryInSet, 64)                                                                             \
    C(BinaryOutSet, 64)                                                                            \
    C(SenSet, 42)                                                                                  \
    C(TempRangeSet, 42)                                                                            \
    C(GroupSet, 42)                                                                                \
    C(SnmpTraps, 4)                                                                                \
    C(MailDest, 4)                                                                                 \
    C(SnmpAccess, 2)                                                                               \
    C(User, 2)

#endif
