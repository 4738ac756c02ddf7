#include "xmlread_docs.h"

namespace sdktest {

std::string VelmoraValuesXml() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<val:Root xmlns:val="http://www.example.com/vals" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <Agent>
    <Version>4.2.1</Version>
    <XmlVer>2.0</XmlVer>
    <DeviceName>Server room &amp; UPS</DeviceName>
    <Model>3</Model>
    <VendorID>0</VendorID>
    <MAC>00:0A:59:01:02:03</MAC>
    <Title>Velmora Sensor Hub 3</Title>
    <Contact>admin@example.com</Contact>
  </Agent>
  <TemperRange><Min>-20</Min><Max>60</Max></TemperRange>
  <BinaryInSet>
    <Entry><ID>1</ID><Name>Door</Name><Value>0</Value><AlarmState>0</AlarmState><Idx>1</Idx></Entry>
    <Entry><ID>2</ID><Name>Smoke</Name><Value>1</Value><AlarmState>1</AlarmState><Idx>2</Idx></Entry>
    <AlarmAction>2</AlarmAction>
  </BinaryInSet>
  <BinaryOutSet>
    <Entry><ID>151</ID><Name>Siren</Name><Type>0</Type><Value>0</Value><Idx>1</Idx></Entry>
  </BinaryOutSet>
  <SenSet>
    <Entry><Name>Temp 1</Name><ID>66</ID><Units>C</Units><Value>21.5</Value><Idx>1</Idx></Entry>
    <Entry><Name>Humidity</Name><ID>67</ID><Units>%RH</Units><Value>40</Value><Idx>2</Idx></Entry>
    <Entry><Name>Voltage</Name><ID>68</ID><Units>V</Units><Value>12.1</Value><Idx>3</Idx></Entry>
  </SenSet>
  <Time><Date>2024-03-01</Date><Time>12:30:00</Time></Time>
</val:Root>
)";
}

std::string VelmoraSetupXml() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<set:Root xmlns:set="http://www.example.com/setup">
  <Agent>
    <Version>4.2.1</Version>
    <XmlVer>2.0</XmlVer>
    <DeviceName>Server room &amp; UPS</DeviceName>
    <Model>3</Model>
    <MAC>00:0A:59:01:02:03</MAC>
    <Title>Velmora Sensor Hub 3</Title>
  </Agent>
  <BinaryInSet>
    <Entry><ID>1</ID><Name>Door</Name><Idx>1</Idx></Entry>
    <Entry><ID>2</ID><Name>Smoke</Name><Idx>2</Idx></Entry>
    <AlarmAction>3</AlarmAction>
  </BinaryInSet>
  <BinaryOutSet>
    <Entry><ID>151</ID><Name>Siren</Name><Idx>1</Idx></Entry>
  </BinaryOutSet>
  <SenSet>
    <Entry><Name>Temp 1</Name><ID>66</ID><Units>C</Units><Idx>1</Idx></Entry>
    <Entry><Name>Humidity</Name><ID>67</ID><Units>%RH</Units><Idx>2</Idx></Entry>
    <Entry><Name>Voltage</Name><ID>68</ID><Units>V</Units><Idx>3</Idx></Entry>
  </SenSet>
  <SnmpTraps>
    <Entry><Community>public</Community><IPaddr>10.0.0.5</IPaddr><Port>162</Port><E>1</E><Idx>1</Idx></Entry>
    <Entry><Community>alarms</Community><IPaddr>10.0.0.6</IPaddr><Port>1162</Port><E>0</E><Idx>2</Idx></Entry>
    <Entry><Community>spare</Community><IPaddr>0.0.0.0</IPaddr><Port>162</Port><E></E><Idx>3</Idx></Entry>
  </SnmpTraps>
  <Global><Units>kPa</Units><Logo>1</Logo></Global>
  <Network>
    <Name>hub3</Name>
    <IPAddr>10.200.1.7</IPAddr>
    <Submask>255.255.0.0</Submask>
    <Gateway>10.200.0.254</Gateway>
    <HTTPport>8080</HTTPport>
    <TelnetPort>23</TelnetPort>
    <SNMPPort>161</SNMPPort>
    <DNSPrimary>10.200.0.53</DNSPrimary>
    <DNSSecondary>10.200.0.54</DNSSecondary>
    <DHCP>0</DHCP>
  </Network>
  <Time><SNTPServer>pool.ntp.example</SNTPServer><TimeShift>60</TimeShift></Time>
  <HTTPIPFilter><IPAddr>10.200.0.0</IPAddr><Mask>255.255.0.0</Mask></HTTPIPFilter>
  <SNMPIPFilter><IPAddr>10.0.0.0</IPAddr><Mask>255.0.0.0</Mask></SNMPIPFilter>
  <SnmpAccess>
    <Entry><Community>public</Community><R>1</R><W>0</W><E>1</E><Idx>1</Idx></Entry>
    <Entry><Community>private</Community><R>1</R><W>1</W><E>0</E><Idx>2</Idx></Entry>
  </SnmpAccess>
</set:Root>
)";
}

std::string KorvaneValuesXml() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<val:Root xmlns:val="http://www.example.com/vals">
<Agent><Version>1.07</Version><XmlVer>1.1</XmlVer><DeviceName>Boiler I/O</DeviceName><Model>15</Model><MAC>00:0A:59:AA:BB:CC</MAC><Title>Korvane IO 15</Title></Agent>
<BinaryInSet>
<Entry><ID>1</ID><Name>In 1</Name><Idx>1</Idx></Entry>
<Entry><ID>2</ID><Name>In 2</Name><Idx>2</Idx></Entry>
<Entry><ID>3</ID><Name>In 3</Name><Idx>3</Idx></Entry>
<Entry><ID>4</ID><Name>In 4</Name><Idx>4</Idx></Entry>
<AlarmAction>1</AlarmAction>
</BinaryInSet>
<BinaryOutSet>
<Entry><ID>151</ID><Name>Relay 1</Name><Idx>1</Idx></Entry>
<Entry><ID>152</ID><Name>Relay 2</Name><Idx>2</Idx></Entry>
</BinaryOutSet>
<SenSet><Entry><Name>Water</Name><ID>66</ID><Units>C</Units><Idx>1</Idx></Entry></SenSet>
</val:Root>
)";
}

std::string KorvaneSetupXml() {
    std::string traps;
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        traps += "<Entry><Community>c" + n + "</Community><IPaddr>192.0.2." + n +
                 "</IPaddr><Port>16" + n + "</Port><E>" + (i % 2 ? "1" : "0") + "</E><Idx>" + n +
                 "</Idx></Entry>\n";
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<set:Root xmlns:set="http://www.example.com/setup">
<Agent><Version>1.07</Version><XmlVer>1.1</XmlVer><DeviceName>Boiler I/O</DeviceName><Model>15</Model><MAC>00:0A:59:AA:BB:CC</MAC><Title>Korvane IO 15</Title></Agent>
<BinaryInSet>
<Entry><ID>1</ID><Name>In 1</Name><Idx>1</Idx></Entry>
<Entry><ID>2</ID><Name>In 2</Name><Idx>2</Idx></Entry>
<Entry><ID>3</ID><Name>In 3</Name><Idx>3</Idx></Entry>
<Entry><ID>4</ID><Name>In 4</Name><Idx>4</Idx></Entry>
<AlarmAction>0</AlarmAction>
</BinaryInSet>
<BinaryOutSet>
<Entry><ID>151</ID><Name>Relay 1</Name><Idx>1</Idx></Entry>
<Entry><ID>152</ID><Name>Relay 2</Name><Idx>2</Idx></Entry>
</BinaryOutSet>
<SenSet><Entry><Name>Water</Name><ID>66</ID><Units>C</Units><Idx>1</Idx></Entry></SenSet>
<SnmpTraps>
)" + traps +
           R"(</SnmpTraps>
<Global><Units>F</Units></Global>
<Network><IPAddr>10.200.1.20</IPAddr><HTTPport>80a</HTTPport><TelnetPort></TelnetPort><SNMPPort> 161</SNMPPort></Network>
<SnmpAccess><Entry><Community>public</Community><R>01</R><W> 1</W><E>1</E><Idx>1</Idx></Entry></SnmpAccess>
</set:Root>
)";
}

} // namespace sdktest
