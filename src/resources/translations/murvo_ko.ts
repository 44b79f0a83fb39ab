<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>설정…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>격식 있는 이메일</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>비즈니스 서신 형식</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>캐주얼 채팅</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>편안한 구어체</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>글머리 메모</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>요점을 목록으로 정리</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI 코딩 도우미에게 지시</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>영어로 번역</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>자연스럽고 매끄러운 영어 번역</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>인명</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>브랜드 / 제품</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>고객 / 거래처</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>기술 / 전문</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>장소</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>프로젝트</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>준비됨</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>녹음 중…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>입력 중…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>처리 중…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>오류: </translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>무음 입력</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>열기 </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>종료 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>업데이트 확인…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ 단축키 일시 사용 불가: </translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation> — 해결하기</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ 단축키 일시 사용 불가: “</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>”이(가) 보안 입력을 점유 중입니다. 종료 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ 단축키 일시 사용 불가: 백그라운드 앱이 보안 입력을 점유 중입니다. 브라우저를 종료한 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>마이크</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>녹음에 필요</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>손쉬운 사용</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>단축키와 텍스트 입력에 필요</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>화면 기록</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>화면 컨텍스트에 필요</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>일부 권한이 허용되지 않았습니다</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>설정 열기</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>지난 1년간 %1자</translation>
    </message>
    <message>
        <source>字</source>
        <translation>자</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>사용 없음</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>계정</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>계정</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>로그인하지 않음</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>로그인됨</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo 사용자</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>로그인 상태를 관리합니다</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>v%1 다운로드 중…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>새 버전 다운로드 중…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 다시 시작하여 v%1(으)로 업데이트</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 다시 시작하여 업데이트 완료</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>다시 시작하는 중…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>업데이트 확인 중…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>업데이트 준비 완료</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1이(가) 준비되었습니다. 다시 시작하면 업데이트가 완료됩니다.</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>설치가 완료되지 않았습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>업데이트 다운로드 중</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>업데이트 준비 중…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1을(를) 설치할 준비가 되었습니다. 다시 시작하면 완료됩니다.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>최신 버전입니다</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2은(는) 최신 버전입니다.</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>업데이트를 확인할 수 없음</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>업데이트를 완료할 수 없음</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>새 버전 v%1 준비 완료</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>새 버전 준비 완료</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>다운로드가 끝나면 자리를 비운 동안 자동으로 다시 시작합니다</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>다시 시작하면 업데이트가 완료됩니다. 몇 초면 됩니다</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>지금 다시 시작</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>새 버전을 사용할 수 있습니다</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>업데이트 준비 중⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>새 버전이 준비되었습니다. 다시 시작하면 업데이트가 완료됩니다</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>버전 %1은(는) 더 이상 지원되지 않습니다. Murvo Voice를 계속 사용하려면 %2(으)로 업데이트하세요.</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>사용자</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>로그인 / 가입</translation>
    </message>
    <message>
        <source>早安</source>
        <translation>좋은 아침이에요</translation>
    </message>
    <message>
        <source>午安</source>
        <translation>좋은 오후예요</translation>
    </message>
    <message>
        <source>晚安</source>
        <translation>좋은 저녁이에요</translation>
    </message>
    <message>
        <source>早安，%1</source>
        <translation>좋은 아침이에요, %1 님</translation>
    </message>
    <message>
        <source>午安，%1</source>
        <translation>좋은 오후예요, %1 님</translation>
    </message>
    <message>
        <source>晚安，%1</source>
        <translation>좋은 저녁이에요, %1 님</translation>
    </message>
    <message>
        <source>按一下</source>
        <translation>단축키</translation>
    </message>
    <message>
        <source>開始和停止口述，或按住說話、放開出字</source>
        <translation>를 눌러 받아쓰기를 시작·중지하거나, 길게 눌러 말하고 떼면 입력됩니다</translation>
    </message>
    <message>
        <source>使用統計</source>
        <translation>사용 통계</translation>
    </message>
    <message>
        <source>使用活動</source>
        <translation>활동</translation>
    </message>
    <message>
        <source>總口述時間</source>
        <translation>총 받아쓰기 시간</translation>
    </message>
    <message>
        <source>口述字數</source>
        <translation>받아쓴 글자 수</translation>
    </message>
    <message>
        <source>節省時間</source>
        <translation>절약한 시간</translation>
    </message>
    <message>
        <source>平均口述速度</source>
        <translation>평균 속도</translation>
    </message>
    <message>
        <source>統計自 %1 起算</source>
        <translation>%1부터 집계</translation>
    </message>
    <message>
        <source>選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。</source>
        <translation>목소리를 잘 잡는 마이크를 선택하세요. 레벨 막대가 움직이지 않으면 다른 마이크를 사용해 보세요.</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>자동 감지</translation>
    </message>
    <message>
        <source>使用系統預設麥克風</source>
        <translation>시스템 기본 마이크 사용</translation>
    </message>
    <message>
        <source>裝置未連線</source>
        <translation>연결되지 않음</translation>
    </message>
    <message>
        <source>內建麥克風</source>
        <translation>내장 마이크</translation>
    </message>
    <message>
        <source>藍牙麥克風</source>
        <translation>블루투스 마이크</translation>
    </message>
    <message>
        <source>外部麥克風</source>
        <translation>외부 마이크</translation>
    </message>
</context>
</TS>
