/*
 * Holds three documents as constants: one is the exact text expected from the serialiser, the
 * other two are device documents for the parser. They are raw strings, so quotes and line breaks
 * stand in them as they would in a file, and every line break in the source is part of the text.
 * The header has to be included here: its extern declarations give these const arrays external
 * linkage, which they would not have by default in C++.
 */
#include "xml_fixtures.h"

namespace xmltest {

// Compared byte for byte, so a change in whitespace or order here is a change of the format.
// Simple fields appear as empty elements, while groups of entries shrink to an opening and a
// closing tag. BinaryInSet keeps an empty line before its trailing AlarmAction. There is no line
// break after the closing root tag, and the capacity test relies on the exact length: a buffer of
// strlen + 1 bytes is enough and one of strlen bytes is not.
const char kEmptySetupXml[] = R"XML(<?xml version="1.0" encoding="utf-8"?>
<Root>
<Agent>
<Version></Version>
<XmlVer></XmlVer>
<DeviceName></DeviceName>
<Model></Model>
<VendorID></VendorID>
<MAC></MAC>
<Title></Title>
<Contact></Contact>
</Agent>
<Status>
<NtpState></NtpState>
</Status>
<TemperRange>
<Min></Min>
<Max></Max>
</TemperRange>
<BinaryInSet>

<AlarmAction></AlarmAction>
</BinaryInSet>
<BinaryOutSet>
</BinaryOutSet>
<SenSet>
</SenSet>
<TempRangeSet>
</TempRangeSet>
<AlarmSet>
<Subj></Subj>
<Body></Body>
</AlarmSet>
<GroupSet>
</GroupSet>
<SnmpTraps>
</SnmpTraps>
<MailDest>
</MailDest>
<Counters>
<E></E>
<Int></Int>
</Counters>
<BinSetG>
<AlarmDest></AlarmDest>
</BinSetG>
<Global>
<Units></Units>
<Logo></Logo>
<VXSec></VXSec>
<AlarmDelay></AlarmDelay>
</Global>
<Network>
<Name></Name>
<IPAddr></IPAddr>
<Submask></Submask>
<Gateway></Gateway>
<HTTPport></HTTPport>
<TelnetPort></TelnetPort>
<SNMPPort></SNMPPort>
<DNSPrimary></DNSPrimary>
<DNSSecondary></DNSSecondary>
<DHCP></DHCP>
</Network>
<Email>
<Server></Server>
<Port></Port>
<From></From>
<To></To>
<Subject></Subject>
<Auth></Auth>
<Name></Name>
<Pswd></Pswd>
<State></State>
<Message></Message>
</Email>
<Time>
<SNTPServer></SNTPServer>
<TimeShift></TimeShift>
<Date></Date>
<Time></Time>
<Port></Port>
<Period></Period>
</Time>
<SMS>
<E></E>
<Module></Module>
<CenterNmr></CenterNmr>
<Recp1></Recp1>
<Recp2></Recp2>
<RingOut></RingOut>
<State></State>
<Message></Message>
</SMS>
<DataLogger>
<StorePeriod></StorePeriod>
<LogCapacity></LogCapacity>
<LogBins></LogBins>
<Report>
<E></E>
<To></To>
<Period></Period>
<Erase></Erase>
</Report>
</DataLogger>
<HTTPIPFilter>
<IPAddr></IPAddr>
<Mask></Mask>
</HTTPIPFilter>
<SNMPIPFilter>
<IPAddr></IPAddr>
<Mask></Mask>
</SNMPIPFilter>
<SnmpAccess>
</SnmpAccess>
<MIBIISysGroup>
<SysContact></SysContact>
<SysName></SysName>
<SysLocation></SysLocation>
</MIBIISysGroup>
<User>
</User>
<Info></Info>
</Root>)XML";

// Covers what a parser meets in a values document. The root has a prefix and two namespace
// attributes, and text comes with named entities, a hexadecimal character reference and letters
// outside ASCII written directly. Only the first entry of a group is filled at length; the second
// input, for example, has just ID, Name, Value and Idx, so missing elements are covered too.
// Entries stand on one line each, and a line break follows the root.
const char kValuesXml[] = R"XML(<?xml version="1.0" encoding="utf-8"?>
<val:Root xmlns:val="http://www.example.com/values" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<Agent>
<Version>4.2.1</Version>
<XmlVer>1.5</XmlVer>
<DeviceName>Lab &amp; Store</DeviceName>
<Model>34</Model>
<VendorID>0x1F2</VendorID>
<MAC>00:0A:59:01:02:03</MAC>
<Title>Kühlraum Süd</Title>
<Contact>ops@example.com</Contact>
</Agent>
<TemperRange>
<Min>-20</Min>
<Max>80</Max>
</TemperRange>
<BinaryInSet>
<Entry><ID>101</ID><Name>Door</Name><Value>1</Value><AlarmState>0</AlarmState><Alarm>Door open</Alarm><State>1</State><Cnt>12</Cnt><Color>2</Color><SNMPTrap>1</SNMPTrap><EmailSMS>0</EmailSMS><Idx>1</Idx></Entry>
<Entry><ID>102</ID><Name>Window</Name><Value>0</Value><Idx>2</Idx></Entry>
<Entry><ID>103</ID><Name>Smoke &lt;1&gt;</Name><Value>0</Value><Idx>3</Idx></Entry>
<AlarmAction>beep</AlarmAction>
</BinaryInSet>
<BinaryOutSet>
<Entry><ID>151</ID><Name>Siren</Name><Type>1</Type><Value>0</Value><Mode>manual</Mode><Idx>1</Idx></Entry>
<Entry><ID>152</ID><Name>Fan</Name><Type>0</Type><Value>1</Value><Idx>2</Idx></Entry>
</BinaryOutSet>
<SenSet>
<Entry><Name>Temp &#x2103;</Name><ID>201</ID><Units>0</Units><Value>21.5</Value><Min>-10</Min><Max>40</Max><Hyst>1</Hyst><Idx>1</Idx></Entry>
<Entry><Name>Humidity</Name><ID>202</ID><Units>3</Units><Value>45.0</Value><Idx>2</Idx></Entry>
<Entry><Name>Dew</Name><ID>203</ID><Value>9.1</Value><Idx>3</Idx></Entry>
</SenSet>
<Time>
<Date>2026-12-31</Date>
<Time>23:59:58</Time>
</Time>
</val:Root>
)XML";

// Input of the round trip: it is parsed, serialised and parsed again, and the two structures have
// to be equal. The texts themselves differ, since the serialiser writes a root without prefix and
// puts elements on separate lines. Groups such as Email and SMS are left out here but written as
// empty elements, so the round trip also shows that absent and empty give the same structure. The
// group's alarm body holds an escaped ampersand, which the test expects decoded as "Check & act".
// A new entry has to stay within its group's capacity.
const char kSetupXml[] = R"XML(<?xml version="1.0" encoding="utf-8"?>
<set:Root xmlns:set="http://www.example.com/setup">
<Agent>
<Version>4.2.1</Version>
<XmlVer>1.5</XmlVer>
<DeviceName>Lab &amp; Store</DeviceName>
<Model>34</Model>
<MAC>00:0A:59:01:02:03</MAC>
</Agent>
<Status><NtpState>synced</NtpState></Status>
<TemperRange><Min>-20</Min><Max>80</Max></TemperRange>
<BinaryInSet>
<Entry><ID>101</ID><Name>Door</Name><NameOpen>open</NameOpen><NameClose>closed</NameClose><Value>1</Value><State>1</State><Dest><Snmp1>1</Snmp1><Mail1>0</Mail1><E>1</E></Dest><Idx>1</Idx></Entry>
<Entry><ID>102</ID><Name>Window</Name><Value>0</Value><Idx>2</Idx></Entry>
<AlarmAction>beep</AlarmAction>
</BinaryInSet>
<BinaryOutSet>
<Entry><ID>151</ID><Name>Siren</Name><Type>1</Type><Mode>manual</Mode><Idx>1</Idx></Entry>
</BinaryOutSet>
<SenSet>
<Entry><Name>Temp</Name><ID>201</ID><Units>0</Units><Min>-10</Min><Max>40</Max><E>1</E><Value>21.5</Value><Dest><Snmp2>1</Snmp2><Delay>30</Delay></Dest><Idx>1</Idx></Entry>
</SenSet>
<GroupSet>
<Entry><Name>All</Name><Out>151</Out><Alarm><Subj>Alarm</Subj><Body>Check &amp; act</Body></Alarm><Dest><Mail2>1</Mail2></Dest><Idx>1</Idx></Entry>
</GroupSet>
<SnmpTraps>
<Entry><Community>public</Community><IPaddr>192.168.1.10</IPaddr><Port>162</Port><E>1</E><Idx>1</Idx></Entry>
<Entry><Community>private</Community><IPaddr>10.0.0.2</IPaddr><Port>1162</Port><E>0</E><Idx>2</Idx></Entry>
</SnmpTraps>
<Global><Units>0</Units><Logo>logo.png</Logo></Global>
<Network><Name>lab-1</Name><IPAddr>192.168.1.99</IPAddr><Submask>255.255.255.0</Submask><Gateway>192.168.1.1</Gateway><HTTPport>80</HTTPport><DNSPrimary>192.168.1.1</DNSPrimary><DHCP>0</DHCP></Network>
<Time><SNTPServer>pool.example.com</SNTPServer><TimeShift>60</TimeShift><Date>2026-12-31</Date><Time>23:59:58</Time></Time>
<MIBIISysGroup><SysContact>ops</SysContact><SysName>lab-1</SysName><SysLocation>Room 4</SysLocation></MIBIISysGroup>
<User>
<Entry><Name>admin</Name><Pswd>secret</Pswd><Idx>1</Idx></Entry>
</User>
<Info>ok</Info>
</set:Root>
)XML";

} // namespace xmltest
