// The documents of a device with 16 inputs, 8 outputs and 8 sensors that
// the XML benchmarks parse: values.xml about 7.5 KB, setup.xml about 3.5 KB.
#ifndef BENCH_DOCUMENTS_H
#define BENCH_DOCUMENTS_H

#include <string>

namespace bench {

inline std::string values_document() {
    std::string d =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<val:Root xmlns:val=\"http://www.example.com/values\">\n<Agent>\n"
        "<Version>2.1.5</Version>\n<XmlVer>1.01</XmlVer>\n<DeviceName>Bench</DeviceName>\n"
        "<Model>3</Model>\n<VendorID>0</VendorID>\n<MAC>02:00:00:00:00:01</MAC>\n"
        "<Title>Bench device</Title>\n<Contact>nobody</Contact>\n</Agent>\n"
        "<TemperRange>\n<Min>-20</Min>\n<Max>80</Max>\n</TemperRange>\n<BinaryInSet>\n";
    for (int i = 0; i < 16; i++)
        d += "<Entry>\n<ID>" + std::to_string(100 + i) + "</ID>\n<Name>Input " +
             std::to_string(i + 1) +
             "</Name>\n<Value>0</Value>\n<AlarmState>0</AlarmState>\n<Alarm>none</Alarm>\n"
             "<State>1</State>\n<Cnt>12345</Cnt>\n<Color>1</Color>\n<SNMPTrap>0</SNMPTrap>\n"
             "<EmailSMS>0</EmailSMS>\n<Idx>" +
             std::to_string(i) + "</Idx>\n</Entry>\n";
    d += "<AlarmAction>none</AlarmAction>\n</BinaryInSet>\n<BinaryOutSet>\n";
    for (int i = 0; i < 8; i++)
        d += "<Entry>\n<ID>" + std::to_string(150 + i) + "</ID>\n<Name>Output " +
             std::to_string(i + 1) +
             "</Name>\n<Type>0</Type>\n<Value>1</Value>\n<Mode>manual</Mode>\n"
             "<CondInputID>0</CondInputID>\n<Trigger>none</Trigger>\n<Idx>" +
             std::to_string(i) + "</Idx>\n</Entry>\n";
    d += "</BinaryOutSet>\n<SenSet>\n";
    for (int i = 0; i < 8; i++)
        d += "<Entry>\n<Name>Sensor " + std::to_string(i + 1) + "</Name>\n<ID>" +
             std::to_string(200 + i) +
             "</ID>\n<Units>C</Units>\n<Value>21.5</Value>\n<Min>10.0</Min>\n<Max>30.0</Max>\n"
             "<Hyst>0.5</Hyst>\n<SNMPTrap>0</SNMPTrap>\n<EmailSMS>0</EmailSMS>\n<Color>1</Color>\n"
             "<State>1</State>\n<Calib>0.0</Calib>\n<Idx>" +
             std::to_string(i) + "</Idx>\n</Entry>\n";
    d += "</SenSet>\n<Time>\n<Date>2024-01-01</Date>\n<Time>12:00:00</Time>\n</Time>\n"
         "</val:Root>\n";
    return d;
}

inline std::string setup_document() {
    std::string d = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<set:Root xmlns:set=\"http://www.example.com/setup\">\n<Agent>\n"
                    "<Version>2.1.5</Version>\n<Model>3</Model>\n</Agent>\n<BinaryInSet>\n";
    for (int i = 0; i < 16; i++)
        d += "<Entry>\n<ID>" + std::to_string(100 + i) + "</ID>\n<Name>Input " +
             std::to_string(i + 1) +
             "</Name>\n<NameOpen>open</NameOpen>\n<NameClose>closed</NameClose>\n"
             "<Dest>\n<Snmp1>1</Snmp1>\n<Mail1>0</Mail1>\n<Delay>0</Delay>\n<E>1</E>\n</Dest>\n"
             "<Idx>" +
             std::to_string(i) + "</Idx>\n</Entry>\n";
    d += "</BinaryInSet>\n<SnmpTraps>\n<Entry>\n<Community>public</Community>\n"
         "<IPaddr>10.200.0.1</IPaddr>\n<Port>162</Port>\n<E>1</E>\n<Idx>1</Idx>\n</Entry>\n"
         "</SnmpTraps>\n<Network>\n<Name>Bench</Name>\n<IPAddr>10.200.1.1</IPAddr>\n"
         "<HTTPport>80</HTTPport>\n</Network>\n</set:Root>\n";
    return d;
}

} // namespace bench

#endif
